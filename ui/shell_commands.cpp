// The always-on-top, continuous-play and Exit commands.
#include "platform/ports/window.h"
#include "ui/player_dlg.h"

namespace quilo {

void CPlayerDlg::OnTopMost() {
  std::int32_t& topMost = m_settingsDlg.m_settings.topMost;
  topMost = topMost == 1 ? 0 : 1;
  m_window.SetWindowPos(topMost ? ZOrder::HWND_TOPMOST : ZOrder::HWND_NOTOPMOST, 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE);
  RefreshMenuState();
}

void CPlayerDlg::OnContinuous() {
  std::int32_t& continuous = m_settingsDlg.m_settings.continuous;
  continuous = continuous == 0 ? 1 : 0;
  RefreshMenuState();
}

// Leaves as the close box does: a modified list is asked about first, and the close sequence
// saves the settings.
void CPlayerDlg::OnExit() { OnClose(); }

}  // namespace quilo
