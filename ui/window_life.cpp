// The main window's life: initialisation, the first show, close, Esc, Enter and list clicks.
#include "platform/base/file_error.h"
#include "platform/ports/media_device.h"
#include "platform/ports/message_box.h"
#include "platform/ports/window.h"
#include "res/dialogs.h"
#include "res/ids.h"
#include "settings/settings_file.h"
#include "ui/player_dlg.h"
#include "ui/usable_placement.h"

namespace quilo {

void CPlayerDlg::OnInitDialog() {
  m_window.SetIcon(IDR_MAINICON);
  m_popup.CreatePopupMenu();
  m_list.InsertColumn(0, dialog::kColumnFileName, 320);
  m_list.InsertColumn(1, dialog::kColumnTime, 64);
  m_list.InsertColumn(2, dialog::kColumnBitRate, 64);
  m_settingsDlg.m_settings.columnWidths = {320, 64, 64};
  m_iniPath = SettingsLocation(m_executablePath, m_configHome, m_installed);
  m_current = 0;
  // The device only notes the request (GStreamer starts at the first open): nothing can fail here.
  m_hMciWnd.Create();
  AddTrayIcon();
}

void CPlayerDlg::OnShowWindow(bool show) {
  if (m_firstShow) {
    m_firstShow = 0;
    FirstShow();
  } else if (show && m_window.KillTimer(TIMER_START_MINIMIZED) && !m_holdState) {
    // Shown before the start-minimised timer has fired (by a later launch, from the tray): the
    // user wants the window, so the minimise still pending is dropped, and the state recorded is
    // the one the window is shown in rather than the one read from the file.
    m_settingsDlg.m_settings.windowState = m_window.IsZoomed() ? 2 : 0;
  }
  RefreshMenuState();
}

// Applies the saved settings. Without a settings file the values of this moment are written on
// the worker while the window is placed and mapped, and the write is awaited at the first timer
// after the show.
void CPlayerDlg::FirstShow() {
  if (FileExists(m_iniPath)) {
    LoadSettings();
  } else {
    m_firstSettings = StartFileJob(
        m_iniPath,
        SettingsWriter(FormatSettings(m_settingsDlg.m_settings, m_listPath, m_lastAddPath)));
    m_window.SetTimer(TIMER_SAVE_DEFAULTS, 0);
  }
  PlayerSettings& s = m_settingsDlg.m_settings;
  if (s.columnWidths[0] == 0) s.columnWidths = {320, 64, 64};
  for (int column = 0; column < 3; ++column) m_list.SetColumnWidth(column, s.columnWidths[column]);
  // A hand-edited or damaged file must not give a window that cannot be seen or painted; the
  // frame the window then has is recorded as it reports it.
  const Placement place =
      UsablePlacement({s.left, s.top, s.width, s.height}, m_window.GetPlacementLimits());
  m_window.SetWindowPos(s.topMost == 1 ? ZOrder::HWND_TOPMOST : ZOrder::HWND_TOP, place.left,
                        place.top, place.width, place.height,
                        s.windowState == 1 ? SWP_HIDEWINDOW : SWP_SHOWWINDOW);
  if (s.windowState == 1) {
    m_window.SetTimer(TIMER_START_MINIMIZED, kStartMinimizedDelayMs);
  } else if (s.windowState == 2) {
    m_window.ShowWindow(SW_SHOWMAXIMIZED);
  }
  m_holdState = 0;
}

// The close box, Esc, Exit and the media controls' Quit. A second request while the question is
// open (Exit from the tray) leaves the answer to the question.
void CPlayerDlg::OnClose() {
  if (m_closeAsked) return;
  m_closeAsked = 1;
  const SaveChangesAnswer answer = PromptSaveChanges();
  m_closeAsked = 0;
  switch (answer) {
    case SaveChangesAnswer::kCancel:
      return;
    case SaveChangesAnswer::kSaveAsRan:
    case SaveChangesAnswer::kNo:
      m_holdState = 1;
      break;
    case SaveChangesAnswer::kNotAsked:
      break;
  }
  OnCancel();
}

// The close sequence, without a question: after the close question, and at the session's end.
void CPlayerDlg::OnCancel() {
  m_holdState = 1;
  StopPlayback();
  // The first show's write, if not awaited yet, comes before this one on the worker.
  if (m_firstSettings) {
    m_window.KillTimer(TIMER_SAVE_DEFAULTS);
    m_firstSettings.reset();
  }
  // A settings file that cannot be written is reported, and the window closes all the same:
  // keeping it open would leave the user no way out.
  try {
    SaveSettings();
  } catch (const FileError& error) {
    ShowFileError(m_boxes, error);
  }
  m_window.ShowWindow(SW_SHOW);
  m_window.ShowWindow(SW_RESTORE);
  m_tray.Notify(NIM_DELETE, m_nid);
  m_hMciWnd.Destroy();
  m_popup.DestroyMenu();
  m_window.EndDialog(IDCANCEL);
}

// Enter does not end the window: it plays, as the key's release would.
void CPlayerDlg::OnOK() { OnKeyUp(VK_RETURN); }

void CPlayerDlg::OnKeyUp(unsigned key) {
  if (key != VK_RETURN) return;
  OnPlay();
  RefreshMenuState();
}

void CPlayerDlg::OnListClick() { RefreshMenuState(); }

void CPlayerDlg::OnListDblClk() {
  OnPlay();
  RefreshMenuState();
}

}  // namespace quilo
