// WaitLoop, the Waiter on the Qt event loop.
#pragma once

#include <QTimer>

#include "platform/ports/waiter.h"

namespace quilo::qt {

class MainWindow;

// Waits for work on another thread in an event loop of its own once the work has outlasted the
// quiet moment: the window paints and its timers tick, while the user's input to it is held off
// as a modal box would hold it, except Esc, so that a stuck system call never keeps the window
// from closing: the wait, and every wait and box after it, give up at once until the waiting
// handler has returned, and then Esc reaches the window as the user pressed it.
class WaitLoop final : public Waiter {
 public:
  explicit WaitLoop(MainWindow& window);

  bool Wait(Completion& done, std::chrono::milliseconds bound) override;
  bool WaitToFinish(Completion& done, std::chrono::milliseconds bound) override;

 private:
  MainWindow& window_;
  QTimer escape_;  // delivers the Esc given up for once no handler runs
};

}  // namespace quilo::qt
