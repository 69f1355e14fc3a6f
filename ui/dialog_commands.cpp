// The settings and version commands.
#include "platform/ports/dialogs.h"
#include "platform/ports/message_box.h"
#include "ui/player_dlg.h"

namespace quilo {

void CPlayerDlg::OnSettings() {
  PlayerSettings& settings = m_settingsDlg.m_settings;
  const std::int32_t gap = settings.gapSeconds;
  const std::int32_t reserved = settings.reserved;
  if (m_settingsDlg.DoModal(m_dialogs) == IDCANCEL) {
    settings.gapSeconds = gap;
    settings.reserved = reserved;
  }
}

void CPlayerDlg::OnVersion() { m_dialogs.RunVersion(); }

}  // namespace quilo
