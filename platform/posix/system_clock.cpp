// SystemClock: the calendar clock of the running system.
#include "platform/posix/system_clock.h"

#include <ctime>

namespace quilo {

CalendarSeconds SystemClock::Now() { return static_cast<CalendarSeconds>(std::time(nullptr)); }

}  // namespace quilo
