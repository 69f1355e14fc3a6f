// SimBoxes: message boxes answered from a script.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ports/message_box.h"
#include "platform/sim/sim_window.h"

namespace quilo::sim {

// A scripted answer: the button, and what happens while the box is still open.
struct BoxReply {
  int answer;
  std::function<void()> whileOpen;
};

struct ShownBox {
  std::string text;
  std::string caption;
  unsigned style;
};

// The answer of Esc and the close box for a box of this style.
int EscapeAnswer(unsigned style);

class SimBoxes final : public MessageBoxes {
 public:
  int Show(const std::string& text, const std::string& caption, unsigned style) override;

  // Queues answers for the next boxes, in order. An unscripted box is dismissed with Esc.
  void Reply(int answer, std::function<void()> whileOpen = {});

  const SimWindow* owner = nullptr;  // the window the boxes are modal over
  std::vector<ShownBox> shown;
  std::deque<BoxReply> replies;
};

}  // namespace quilo::sim
