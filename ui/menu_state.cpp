#include "ui/player_dlg.h"

namespace quilo {

// The menu bar's gray and check marks follow the state here once the window has a menu bar.
void CPlayerDlg::RefreshMenuState() {}

}  // namespace quilo
