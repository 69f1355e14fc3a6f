// WaitLoop, the Waiter on the Qt event loop.
#pragma once

#include "platform/ports/waiter.h"

namespace quilo::qt {

class MainWindow;

// Waits for work on another thread in an event loop of its own once the work has outlasted the
// quiet moment: the window paints and its timers tick, while the user's input to it is held off
// as a modal box would hold it, except Esc, which ends the session there and then (the wait gives
// up, boxes end at once, and the close sequence follows), so that a stuck system call never
// keeps the window from closing.
class WaitLoop final : public Waiter {
 public:
  explicit WaitLoop(MainWindow& window) : window_(window) {}

  bool Wait(Completion& done, std::chrono::milliseconds bound) override;

 private:
  MainWindow& window_;
};

}  // namespace quilo::qt
