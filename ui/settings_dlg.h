#pragma once

#include <cstdint>

#include "settings/player_settings.h"

namespace quilo {

// The gap dialog, and the holder of the one PlayerSettings record for the whole run.
class CSettingsDlg {
 public:
  std::int32_t m_active = 0;  // 1 while edits of the gap are taken into the record
  PlayerSettings m_settings;
};

}  // namespace quilo
