// The command table: the menu bar, both pop-ups, the keys and the media controls send their ids
// here.
#include <array>

#include "res/ids.h"
#include "ui/player_dlg.h"

namespace quilo {
namespace {

struct Command {
  unsigned id;
  void (CPlayerDlg::*handler)();
};

constexpr std::array<Command, 17> kCommands{{
    {ID_LIST_NEW, &CPlayerDlg::OnListNew},
    {ID_LIST_OPEN, &CPlayerDlg::OnListOpen},
    {ID_LIST_OPEN_ADD, &CPlayerDlg::OnListOpenAdd},
    {ID_LIST_SAVE, &CPlayerDlg::OnListSave},
    {ID_LIST_SAVE_AS, &CPlayerDlg::OnListSaveAs},
    {ID_ADD_FILE, &CPlayerDlg::OnAddFile},
    {ID_DELETE, &CPlayerDlg::OnDelete},
    {ID_DELETE_ALL, &CPlayerDlg::OnDeleteAll},
    {ID_PLAY, &CPlayerDlg::OnPlay},
    {ID_STOP, &CPlayerDlg::OnStop},
    {ID_PREV, &CPlayerDlg::OnPrev},
    {ID_NEXT, &CPlayerDlg::OnNext},
    {ID_CONTINUOUS, &CPlayerDlg::OnContinuous},
    {ID_TOPMOST, &CPlayerDlg::OnTopMost},
    {ID_SETTINGS, &CPlayerDlg::OnSettings},
    {ID_VERSION, &CPlayerDlg::OnVersion},
    {ID_EXIT, &CPlayerDlg::OnExit},
}};

}  // namespace

// An id of no command (the separators' among them) runs nothing.
void CPlayerDlg::OnCommand(unsigned id) {
  for (const Command& command : kCommands) {
    if (command.id == id) return (this->*command.handler)();
  }
}

// A key does what its menu item does, and nothing while the item is grayed.
void CPlayerDlg::OnAccelerator(unsigned id) {
  if (IsCommandEnabled(id)) OnCommand(id);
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
