// SystemClock, the Clock of the running system.
#pragma once

#include "platform/ports/clock.h"

namespace quilo {

// The system's monotonic clock.
class SystemClock final : public Clock {
 public:
  ClockSeconds Now() override;
};

}  // namespace quilo
