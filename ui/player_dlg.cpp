// CPlayerDlg's construction from its ports.
#include "ui/player_dlg.h"

#include "platform/ports/waiter.h"

namespace quilo {

CPlayerDlg::CPlayerDlg(const PlayerPorts& ports)
    : m_list(ports.list),
      m_window(ports.window),
      m_menuBar(ports.menuBar),
      m_boxes(ports.boxes),
      m_fileDialogs(ports.fileDialogs),
      m_dialogs(ports.dialogs),
      m_clock(ports.clock),
      m_tray(ports.tray),
      m_hMciWnd(ports.device),
      m_files(ports.files),
      m_textFiles(ports.textFiles),
      m_textWorker(ports.waiter),
      m_nowPlaying(ports.nowPlaying),
      m_executablePath(ports.executablePath),
      m_configHome(ports.configHome),
      m_installed(ports.installed) {
  m_selItem.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
}

// A run that ended before its first timer (Exit at once) leaves the first show's write of the
// settings: it finishes here, the window gone, before the files it writes through go.
CPlayerDlg::~CPlayerDlg() {
  if (m_firstSettings) m_firstSettings->job.Wait(Waiter::kBound);
}

}  // namespace quilo
