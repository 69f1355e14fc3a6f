// The Clock port: a monotonic count of whole seconds, for timing a track.
#pragma once

#include <cstdint>

namespace quilo {

// Whole seconds from some fixed point in the past, as a signed 32-bit count.
using ClockSeconds = std::int32_t;

class Clock {
 public:
  virtual ~Clock() = default;
  // Never goes back, and setting the system's calendar time does not move it: a track is timed
  // by how long it has played, whatever the wall clock does meanwhile.
  virtual ClockSeconds Now() = 0;
};

}  // namespace quilo
