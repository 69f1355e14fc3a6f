// The time and bit-rate texts of the list's columns.
#include "playback/track_time.h"

#include <cstdio>

namespace quilo {

std::string FormatHms(std::uint32_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", seconds / 3600, (seconds / 60) % 60,
                seconds % 60);
  return text;
}

std::string FormatBitRate(std::int32_t kbps) { return std::to_string(kbps) + "kbit/s"; }

}  // namespace quilo
