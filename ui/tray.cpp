// The tray icon's record filled and added.
#include "platform/base/tray_tip.h"
#include "platform/ports/window.h"
#include "res/ids.h"
#include "res/menu.h"
#include "res/texts.h"
#include "ui/player_dlg.h"

namespace quilo {

void CPlayerDlg::AddTrayIcon() {
  m_nid.uID = TRAY_ICON_ID;
  m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  m_nid.uCallbackMessage = WM_TRAYNOTIFY;
  m_nid.iconId = IDR_MAINICON;
  SetTrayTip(m_nid, text::kProduct);
  m_tray.Notify(NIM_ADD, m_nid);
}

void CPlayerDlg::OnTrayNotify(unsigned iconId, unsigned mouseMessage) {
  if (iconId != TRAY_ICON_ID) return;
  if (mouseMessage == WM_LBUTTONDOWN) {
    // The toggle: a window minimised into the tray comes back normal and in front; a shown one,
    // normal or maximised, is minimised, which hides it (OnSize).
    const std::int32_t& state = m_settingsDlg.m_settings.windowState;
    if (state == 1) m_window.ShowWindow(SW_MINIMIZE);
    m_window.ShowWindow(SW_SHOW);
    // Read again: the commands before may have recorded a new state.
    m_window.ShowWindow(state == 1 ? SW_SHOWNORMAL : SW_SHOWMINIMIZED);
    m_window.SetForeground();
    m_window.Update();
  } else if (mouseMessage == WM_RBUTTONUP && !m_busy) {
    // Not while a play command waits in one of its boxes.
    ShowTrayPopup();
  }
}

void CPlayerDlg::ShowTrayPopup() {
  BuildPopup(kTrayPopup, true);
  const Point cursor = m_window.GetCursorPos();
  m_window.SetForeground();
  m_window.Update();
  m_window.TrackPopupMenu(m_popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor);
}

}  // namespace quilo
