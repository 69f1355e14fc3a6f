// The tray icon's record filled and added.
#include "platform/ports/tray_icon.h"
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
  const int selected = GetSelectedEntry();
  EmptyPopup();
  m_popup.AppendMenu(MF_STRING, ID_LIST_OPEN, popup::kOpenList);
  m_popup.AppendMenu(MF_SEPARATOR, ID_SEPARATOR);
  if (selected != -1) {
    m_popup.AppendMenu(MF_STRING, ID_PLAY,
                       FormatEntryLabel(popup::kPlay, selected, popup::kEntryLabelSize));
  }
  if (m_current > 0) {
    m_popup.AppendMenu(MF_STRING, ID_STOP, popup::kStop);
    m_popup.AppendMenu(MF_SEPARATOR, ID_SEPARATOR);
    // The entries OnPrev and OnNext move to, wrapping round at either end.
    const int count = m_list.GetItemCount();
    const int previous = m_current >= 2 ? m_current - 1 : count;
    const int next = m_current + 1 <= count ? m_current + 1 : 1;
    m_popup.AppendMenu(MF_STRING, ID_PREV,
                       FormatEntryLabel(popup::kPrev, previous - 1, popup::kEntryLabelSize));
    m_popup.AppendMenu(MF_STRING, ID_NEXT,
                       FormatEntryLabel(popup::kNext, next - 1, popup::kEntryLabelSize));
  }
  if (selected != -1 || m_current > 0) m_popup.AppendMenu(MF_SEPARATOR, ID_SEPARATOR);
  m_popup.AppendMenu(MF_STRING, ID_CONTINUOUS, popup::kContinuous);
  m_popup.AppendMenu(MF_STRING, ID_TOPMOST, popup::kTopMost);
  m_popup.AppendMenu(MF_SEPARATOR, ID_SEPARATOR);
  m_popup.AppendMenu(MF_STRING, ID_SETTINGS, popup::kSettings);
  m_popup.AppendMenu(MF_STRING, ID_VERSION, popup::kVersion);
  m_popup.AppendMenu(MF_SEPARATOR, ID_SEPARATOR);
  m_popup.AppendMenu(MF_STRING, ID_EXIT, popup::kExit);
  CheckPopupSwitches();
  const Point cursor = m_window.GetCursorPos();
  m_window.SetForeground();
  m_window.Update();
  m_window.TrackPopupMenu(m_popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor);
}

}  // namespace quilo
