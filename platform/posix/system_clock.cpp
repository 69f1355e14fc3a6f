// SystemClock: the monotonic clock of the running system.
#include "platform/posix/system_clock.h"

#include <ctime>

namespace quilo {

// CLOCK_MONOTONIC stands still while the machine sleeps, as the sound does.
ClockSeconds SystemClock::Now() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<ClockSeconds>(now.tv_sec);
}

}  // namespace quilo
