// The pop-ups built from their layouts, the list's opened, and the item texts naming entries.
#include <cstdio>

#include "platform/base/text.h"
#include "platform/ports/window.h"
#include "res/ids.h"
#include "res/menu.h"
#include "ui/command_table.h"
#include "ui/player_dlg.h"

namespace quilo {

void CPlayerDlg::OnContextMenu(int control, Point point) {
  if (control != IDC_LIST) return;
  BuildPopup(kListPopup, false);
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

// The available commands of the layout, in its order; the tray's items naming an entry name it.
void CPlayerDlg::BuildPopup(MenuLayout layout, bool tray) {
  EmptyPopup();
  bool separate = false;
  for (const unsigned id : layout) {
    if (id == ID_SEPARATOR) {
      separate = m_popup.GetMenuItemCount() > 0;
      continue;
    }
    const char* text = FindCommand(kCommands, id)->popupText;
    const CommandHandlers& handlers = *FindHandlers(id);
    if (handlers.available && !(this->*handlers.available)()) continue;
    if (separate) m_popup.AppendMenu(MF_SEPARATOR, ID_SEPARATOR);
    separate = false;
    if (tray && handlers.trayNames) {
      m_popup.AppendMenu(
          MF_STRING, id,
          FormatEntryLabel(text, (this->*handlers.trayNames)(), popup::kEntryLabelSize));
    } else {
      m_popup.AppendMenu(MF_STRING, id, text);
    }
  }
  for (const unsigned id : layout) {
    const CommandHandlers* handlers = FindHandlers(id);
    if (handlers && handlers->checked) {
      m_popup.CheckMenuItem(id, (this->*handlers->checked)() ? MF_CHECKED : MF_UNCHECKED);
    }
  }
}

// Removed by position from the last item to the first, so no position moves under the loop.
void CPlayerDlg::EmptyPopup() {
  for (int position = m_popup.GetMenuItemCount() - 1; position >= 0; --position) {
    m_popup.RemoveMenu(position);
  }
}

}  // namespace quilo
