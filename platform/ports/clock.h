// The Clock port: the calendar time in whole seconds.
#pragma once

#include <cstdint>

namespace quilo {

// Calendar time in whole seconds since 1970-01-01 00:00 UTC, as a signed 32-bit count.
using CalendarSeconds = std::int32_t;

class Clock {
 public:
  virtual ~Clock() = default;
  // The wall clock: it may jump either way when the user sets the system time.
  virtual CalendarSeconds Now() = 0;
};

}  // namespace quilo
