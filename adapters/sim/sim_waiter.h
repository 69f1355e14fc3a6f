// SimWaiter: the window's wait for work on another thread.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

#include "adapters/sim/sim_window.h"
#include "platform/ports/waiter.h"

namespace quilo::sim {

// The window's wait for work on another thread, as the desktop's: it gives up once its bound has
// passed without a sign of progress, and once a wait has outlasted the quiet moment it runs
// whileWaiting, the messages the window delivers meanwhile. A window that is leaving waits no
// further, except for work that leaving must not lose.
class SimWaiter final : public Waiter {
 public:
  bool Wait(Completion& done, std::chrono::milliseconds bound) override;
  bool WaitToFinish(Completion& done, std::chrono::milliseconds bound) override;

  std::optional<std::chrono::milliseconds> bound;  // instead of the one asked for
  std::deque<std::function<void()>> whileWaiting;
  int longWaits = 0;  // waits that outlasted the quiet moment
  const SimWindow* owner = nullptr;
};

}  // namespace quilo::sim
