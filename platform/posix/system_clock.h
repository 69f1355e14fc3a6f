// SystemClock, the Clock of the running system.
#pragma once

#include "platform/ports/clock.h"

namespace quilo {

// The system's calendar clock.
class SystemClock final : public Clock {
 public:
  CalendarSeconds Now() override;
};

}  // namespace quilo
