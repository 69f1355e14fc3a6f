// SimClock: the monotonic clock, set by the test.
#pragma once

#include "platform/ports/clock.h"

namespace quilo::sim {

// The monotonic clock, set by the test; it may be stepped either way to show that the player
// copes with any reading.
class SimClock final : public Clock {
 public:
  ClockSeconds Now() override { return now; }
  ClockSeconds now = 1'700'000;
};

}  // namespace quilo::sim
