// The time and bit-rate texts of the list's columns and captions.
#pragma once

#include <cstdint>
#include <string>

namespace quilo {

// "hh:mm:ss" for a count of seconds; the hour field grows past two digits.
std::string FormatHms(std::uint32_t seconds);

// "128kbit/s".
std::string FormatBitRate(std::int32_t kbps);

}  // namespace quilo
