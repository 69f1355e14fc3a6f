// The Waiter port: how the window's thread waits for work it handed to another thread.
#pragma once

#include <chrono>

#include "platform/base/completion.h"

namespace quilo {

// Waits on the window's thread for work done elsewhere, for a few seconds at most, keeping the
// window alive meanwhile: it paints, its timers tick, and Esc or the session's end close it. The
// player's own input waits meanwhile, as it does while a box is open.
class Waiter {
 public:
  // Work that answers within this long is simply awaited: only a longer wait runs the window.
  static constexpr std::chrono::milliseconds kQuiet{20};
  // How long the window waits for work whose failure the user is told of (an open, a read).
  static constexpr std::chrono::milliseconds kBound{3000};
  // How long it waits for work that has nothing to report (a stop, a close): it delays the rest
  // of what the user asked for, closing the window among them.
  static constexpr std::chrono::milliseconds kBriefBound{500};

  virtual ~Waiter() = default;
  // True when done was raised before bound passed without a sign of progress from the work;
  // false when it was not, or the program is leaving.
  virtual bool Wait(Completion& done, std::chrono::milliseconds bound) = 0;
  // As Wait, for work that leaving must not lose (the settings written by the close sequence):
  // once the program is leaving, the wait goes on to its bound all the same, without running
  // the window.
  virtual bool WaitToFinish(Completion& done, std::chrono::milliseconds bound) = 0;
};

}  // namespace quilo
