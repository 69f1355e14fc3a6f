// SimWaiter: the window's wait for work on another thread.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

#include "platform/ports/waiter.h"
#include "platform/sim/sim_window.h"

namespace quilo::sim {

// The window's wait for work on another thread, as the desktop's: it gives up after its bound, and
// once a wait has outlasted the quiet moment it runs whileWaiting, the messages the window
// delivers meanwhile. A window that is leaving waits no further.
class SimWaiter final : public Waiter {
 public:
  bool Wait(Completion& done, std::chrono::milliseconds bound) override;

  std::optional<std::chrono::milliseconds> bound;  // instead of the one asked for
  std::deque<std::function<void()>> whileWaiting;
  int longWaits = 0;  // waits that outlasted the quiet moment
  const SimWindow* owner = nullptr;
};

}  // namespace quilo::sim
