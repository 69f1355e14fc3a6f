// RefreshMenuState: gray and check marks after every change of state.
#include "platform/ports/menus.h"
#include "res/ids.h"
#include "ui/player_dlg.h"

namespace quilo {

// Called after every change of state; nothing is recomputed when a menu opens.
void CPlayerDlg::RefreshMenuState() {
  const bool selected = GetSelectedEntry() != -1;
  const bool hasEntries = m_list.GetItemCount() > 0;
  const PlayerSettings& s = m_settingsDlg.m_settings;
  m_menuBar.EnableItem(ID_LIST_SAVE, !m_listName.empty());
  m_menuBar.EnableItem(ID_LIST_SAVE_AS, hasEntries);
  m_menuBar.EnableItem(ID_LIST_OPEN_ADD, !m_listName.empty());
  m_menuBar.EnableItem(ID_PLAY, selected);
  m_menuBar.EnableItem(ID_DELETE, selected);
  m_menuBar.EnableItem(ID_STOP, m_current != 0);
  m_menuBar.EnableItem(ID_DELETE_ALL, hasEntries);
  m_menuBar.CheckItem(ID_CONTINUOUS, s.continuous == 1);
  m_menuBar.CheckItem(ID_TOPMOST, s.topMost == 1);
  TellNowPlaying();
}

}  // namespace quilo
