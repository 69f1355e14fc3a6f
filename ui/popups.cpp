// The list's pop-up menu, the item texts naming entries, and what both pop-ups share.
#include <cstdio>

#include "platform/base/text.h"
#include "platform/ports/window.h"
#include "res/ids.h"
#include "res/menu.h"
#include "ui/player_dlg.h"

namespace quilo {

void CPlayerDlg::OnContextMenu(int control, Point point) {
  if (control != IDC_LIST) return;
  const int selected = GetSelectedEntry();
  EmptyPopup();
  if (selected != -1) m_popup.AppendMenu(MF_STRING, ID_PLAY, popup::kPlay);
  if (m_current > 0) m_popup.AppendMenu(MF_STRING, ID_STOP, popup::kStop);
  if (selected != -1 || m_current > 0) m_popup.AppendMenu(MF_SEPARATOR, ID_SEPARATOR);
  m_popup.AppendMenu(MF_STRING, ID_ADD_FILE, popup::kAddFile);
  if (selected != -1) m_popup.AppendMenu(MF_STRING, ID_DELETE, popup::kDelete);
  if (m_list.GetItemCount() > 0) m_popup.AppendMenu(MF_STRING, ID_DELETE_ALL, popup::kDeleteAll);
  m_popup.AppendMenu(MF_SEPARATOR, ID_SEPARATOR);
  m_popup.AppendMenu(MF_STRING, ID_CONTINUOUS, popup::kContinuous);
  m_popup.AppendMenu(MF_STRING, ID_TOPMOST, popup::kTopMost);
  m_popup.AppendMenu(MF_SEPARATOR, ID_SEPARATOR);
  m_popup.AppendMenu(MF_STRING, ID_SETTINGS, popup::kSettings);
  m_popup.AppendMenu(MF_SEPARATOR, ID_SEPARATOR);
  m_popup.AppendMenu(MF_STRING, ID_EXIT, popup::kExit);
  CheckPopupSwitches();
  // A request from the keyboard opens where the window put it, as one from the mouse does.
  m_window.TrackPopupMenu(m_popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, point);
}

std::string CPlayerDlg::FormatEntryLabel(const std::string& label, int index,
                                         std::size_t size) const {
  const std::string name = FileNamePart(m_list.GetItemText(index, 0));
  const int length =
      std::snprintf(nullptr, 0, popup::kEntryLabelFormat, label.c_str(), name.c_str());
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, popup::kEntryLabelFormat, label.c_str(),
                name.c_str());
  return std::string(Utf8Prefix(text, size > 0 ? size - 1 : 0));
}

// Removed by position from the last item to the first, so no position moves under the loop.
void CPlayerDlg::EmptyPopup() {
  for (int position = m_popup.GetMenuItemCount() - 1; position >= 0; --position) {
    m_popup.RemoveMenu(position);
  }
}

void CPlayerDlg::CheckPopupSwitches() {
  const PlayerSettings& s = m_settingsDlg.m_settings;
  m_popup.CheckMenuItem(ID_CONTINUOUS, s.continuous == 1 ? MF_CHECKED : MF_UNCHECKED);
  m_popup.CheckMenuItem(ID_TOPMOST, s.topMost == 1 ? MF_CHECKED : MF_UNCHECKED);
}

}  // namespace quilo
