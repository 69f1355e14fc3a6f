// RefreshMenuState: gray and check marks after every change of state, and which commands are
// grayed.
#include <array>

#include "platform/ports/menus.h"
#include "res/ids.h"
#include "ui/player_dlg.h"

namespace quilo {
namespace {

// The menu bar's items that can be grayed, in the order they are set.
constexpr std::array<unsigned, 7> kGrayable{
    ID_LIST_SAVE, ID_LIST_SAVE_AS, ID_LIST_OPEN_ADD, ID_PLAY, ID_DELETE, ID_STOP, ID_DELETE_ALL};

}  // namespace

bool CPlayerDlg::IsCommandEnabled(unsigned id) const {
  switch (id) {
    case ID_LIST_SAVE:
    case ID_LIST_OPEN_ADD:
      return !m_listName.empty();
    case ID_LIST_SAVE_AS:
    case ID_DELETE_ALL:
      return m_list.GetItemCount() > 0;
    case ID_PLAY:
    case ID_DELETE:
      return GetSelectedEntry() != -1;
    case ID_STOP:
      return m_current != 0;
    default:
      return true;
  }
}

// Called after every change of state; nothing is recomputed when a menu opens.
void CPlayerDlg::RefreshMenuState() {
  const PlayerSettings& s = m_settingsDlg.m_settings;
  for (const unsigned id : kGrayable) m_menuBar.EnableItem(id, IsCommandEnabled(id));
  m_menuBar.CheckItem(ID_CONTINUOUS, s.continuous == 1);
  m_menuBar.CheckItem(ID_TOPMOST, s.topMost == 1);
  TellNowPlaying();
}

}  // namespace quilo
