// PlayerSettings, the record the settings file holds.
#pragma once

#include <array>
#include <cstdint>

namespace quilo {

// The player's persisted preferences; the settings file keeps them in an order of its own
// (settings/settings_file.cpp).
struct PlayerSettings {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 464;
  std::int32_t height = 348;
  std::int32_t topMost = 0;
  std::int32_t continuous = 1;
  std::int32_t reserved = 1;                   // carried by the file; nothing depends on it
  std::int32_t gapSeconds = 4;                 // how long a track may run past its computed length
  std::int32_t windowState = 0;                // 0 normal, 1 minimised to the tray, 2 maximised
  std::array<std::int32_t, 3> columnWidths{};  // file name, time, bit rate; 0 first: not set
};

}  // namespace quilo
