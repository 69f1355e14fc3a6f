// Scripted message boxes and the answer of Esc.
#include "platform/sim/sim_boxes.h"

#include <utility>

namespace quilo::sim {

int EscapeAnswer(unsigned style) {
  switch (style & 0xF) {
    case MB_YESNO:
      return IDNO;
    case MB_YESNOCANCEL:
      return IDCANCEL;
    default:
      return IDOK;
  }
}

int SimBoxes::Show(const std::string& text, const std::string& caption, unsigned style) {
  if (Leaving(owner)) return EscapeAnswer(style);
  shown.push_back({text, caption, style});
  if (replies.empty()) return EscapeAnswer(style);
  BoxReply reply = std::move(replies.front());
  replies.pop_front();
  if (reply.whileOpen) reply.whileOpen();
  // Exit chosen while the box was open ended it before the user could answer.
  return Leaving(owner) ? EscapeAnswer(style) : reply.answer;
}

void SimBoxes::Reply(int answer, std::function<void()> whileOpen) {
  replies.push_back({answer, std::move(whileOpen)});
}

}  // namespace quilo::sim
