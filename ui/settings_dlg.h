// CSettingsDlg, the gap dialog's logic and the holder of the settings record.
#pragma once

#include <cstdint>

#include "platform/ports/dialogs.h"
#include "settings/player_settings.h"

namespace quilo {

// The gap dialog, and the holder of the one PlayerSettings record for the whole run. Its edit
// writes the gap into the live record as the user types; the settings command puts the old
// value back when the dialog is cancelled.
class CSettingsDlg final : public SettingsDialogHandler {
 public:
  // IDOK, IDCANCEL, or -1 when the dialog cannot be shown.
  int DoModal(Dialogs& dialogs) { return dialogs.RunSettings(*this); }

  void OnShowWindow(SettingsDialogView& view) override;
  void OnEditChange(SettingsDialogView& view) override;
  void OnOK(SettingsDialogView& view) override;
  void OnCancel(SettingsDialogView& view) override;
  void OnClose(SettingsDialogView& view) override;

  std::int32_t m_active = 0;  // 1 while edits of the gap are taken into the record
  PlayerSettings m_settings;
};

}  // namespace quilo
