// Entry operations: the selection, unique and plain inserts, deleting the selected entry.
#include "platform/ports/list_control.h"
#include "ui/player_dlg.h"

namespace quilo {

int CPlayerDlg::GetSelectedEntry() const {
  int selected = -1;
  for (int p = m_list.GetNextSelectedItem(-1); p != -1; p = m_list.GetNextSelectedItem(p)) {
    selected = p;
  }
  return selected;
}

void CPlayerDlg::SetEntrySelected(int position, bool on) {
  m_selItem.state = on ? LVIS_SELECTED | LVIS_FOCUSED : 0;
  m_list.SetItemState(position, m_selItem);
}

int CPlayerDlg::InsertUniqueEntry(const std::string& text, int position) {
  if (text.empty() || m_list.ContainsItemText(text)) return 0;
  InsertEntry(text, position < 0 ? m_list.GetItemCount() : position);
  return 1;
}

void CPlayerDlg::AppendEntry(const std::string& text) { InsertEntry(text, m_list.GetItemCount()); }

void CPlayerDlg::InsertEntry(const std::string& text, int position) {
  const bool currentExists = CurrentEntryExists();
  m_list.InsertItem(position, text);
  // At or above the current track's row: still the same track, one row lower.
  if (currentExists && position < m_current) ++m_current;
}

void CPlayerDlg::RemoveAllEntries() { m_list.DeleteAllItems(); }

void CPlayerDlg::OnDelete() {
  const int p = GetSelectedEntry();
  if (p < 0) return;  // the menus only offer this with a selection
  m_list.DeleteItem(p);
  if (p + 1 == m_current) {
    m_current = 0;
    StopPlayback();
  } else if (p + 1 < m_current) {
    --m_current;  // still the same track, one row higher
  }
  m_modified = 1;
  ShowIdleCaption();
  RefreshMenuState();
}

}  // namespace quilo
