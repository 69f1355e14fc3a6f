// The tray icon's record filled and added.
#include "platform/ports/tray_icon.h"
#include "res/ids.h"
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

}  // namespace quilo
