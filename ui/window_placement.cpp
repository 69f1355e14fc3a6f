// Size, move, the start-minimised timer and column widths recorded into the settings.
#include "platform/ports/window.h"
#include "res/ids.h"
#include "ui/player_dlg.h"

namespace quilo {

void CPlayerDlg::OnSize(unsigned type, int cx, int cy) {
  PlayerSettings& s = m_settingsDlg.m_settings;
  if (!m_holdState) s.windowState = type == SIZE_MINIMIZED ? 1 : type == SIZE_MAXIMIZED ? 2 : 0;
  if (type == SIZE_MINIMIZED) {
    // A minimised player lives in the tray only. With no tray to bring it back from (none on this
    // desktop, or it went away while the window was in it) it shows minimised on the taskbar.
    m_window.ShowWindow(m_tray.IsShown() ? SW_HIDE : SW_SHOWMINIMIZED);
    return;
  }
  // A maximised window records nothing, so the normal placement survives it.
  if (type != SIZE_MAXIMIZED) {
    const Rect frame = m_window.GetWindowRect();
    s.left = frame.left;
    s.top = frame.top;
    s.width = frame.right - frame.left;
    s.height = frame.bottom - frame.top;
  }
  m_list.SetWindowPos(0, 0, cx, cy);
}

void CPlayerDlg::OnMove() {
  if (m_window.IsIconic() || m_window.IsZoomed()) return;
  const Rect frame = m_window.GetWindowRect();
  m_settingsDlg.m_settings.left = frame.left;
  m_settingsDlg.m_settings.top = frame.top;
}

void CPlayerDlg::OnStartMinimizedTimer() {
  if (m_window.IsIconic()) m_window.ShowWindow(SW_RESTORE);
  m_window.ShowWindow(SW_MINIMIZE);
  m_window.KillTimer(TIMER_START_MINIMIZED);
}

// The widths come from the header itself, as the drag left them.
void CPlayerDlg::OnHeaderEndTrack() {
  for (int column = 0; column < 3; ++column) {
    m_settingsDlg.m_settings.columnWidths[column] = m_list.GetColumnWidth(column);
  }
}

}  // namespace quilo
