// RefreshMenuState: gray and check marks after every change of state, and the states the command
// table's rules read.
#include "platform/ports/menus.h"
#include "res/menu.h"
#include "ui/command_table.h"
#include "ui/player_dlg.h"

namespace quilo {

bool CPlayerDlg::IsCommandEnabled(unsigned id) const {
  const CommandHandlers* handlers = FindHandlers(id);
  return !handlers || !handlers->available || (this->*handlers->available)();
}

// Called after every change of state; nothing is recomputed when a menu opens.
void CPlayerDlg::RefreshMenuState() {
  for (const CommandHandlers& handlers : kCommandHandlers) {
    if (!FindCommand(kCommands, handlers.id)->barText) continue;
    if (handlers.available) m_menuBar.EnableItem(handlers.id, (this->*handlers.available)());
    if (handlers.checked) m_menuBar.CheckItem(handlers.id, (this->*handlers.checked)());
  }
  TellNowPlaying();
}

bool CPlayerDlg::HasListName() const { return !m_listName.empty(); }

bool CPlayerDlg::HasEntries() const { return m_list.GetItemCount() > 0; }

bool CPlayerDlg::HasSelection() const { return GetSelectedEntry() != -1; }

bool CPlayerDlg::HasCurrent() const { return m_current != 0; }

bool CPlayerDlg::IsContinuous() const { return m_settingsDlg.m_settings.continuous == 1; }

bool CPlayerDlg::IsTopMost() const { return m_settingsDlg.m_settings.topMost == 1; }

// The entries OnPrev and OnNext move to, wrapping round at either end.
int CPlayerDlg::GetPreviousEntry() const {
  return (m_current >= 2 ? m_current - 1 : m_list.GetItemCount()) - 1;
}

int CPlayerDlg::GetNextEntry() const {
  return (m_current + 1 <= m_list.GetItemCount() ? m_current + 1 : 1) - 1;
}

}  // namespace quilo
