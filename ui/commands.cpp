// Running a command by id, as the menu bar, both pop-ups, the keys and the media controls send it.
#include "res/ids.h"
#include "ui/command_table.h"
#include "ui/player_dlg.h"

namespace quilo {

// An id of no command (the separators' among them) runs nothing.
void CPlayerDlg::OnCommand(unsigned id) {
  if (const CommandHandlers* handlers = FindHandlers(id)) (this->*handlers->run)();
}

// A key does what its menu item does, and nothing while the item is grayed.
bool CPlayerDlg::OnAccelerator(unsigned id) {
  if (!IsCommandEnabled(id)) return false;
  OnCommand(id);
  return true;
}

void CPlayerDlg::OnRemoteCommand(unsigned id) {
  // Previous and next do nothing where they would reach no entry (an empty list).
  if (id == ID_PREV && !AdjacentExists(Adjacent::kPrevious)) return;
  if (id == ID_NEXT && !AdjacentExists(Adjacent::kNext)) return;
  // A remote has no selection: its Play with none takes the current entry, as Enter on that
  // entry's row would.
  if (id == ID_PLAY && GetSelectedEntry() == -1 && CurrentEntryExists()) {
    SetEntrySelected(m_current - 1, true);
  }
  OnCommand(id);
}

}  // namespace quilo
