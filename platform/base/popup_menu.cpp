// The pop-up menu's items: created, filled, marked and emptied by the player.
#include "platform/base/popup_menu.h"

#include <algorithm>

namespace quilo {

bool PopupMenu::CreatePopupMenu() {
  if (exists_) return false;
  exists_ = true;
  items_.clear();
  return true;
}

bool PopupMenu::DestroyMenu() {
  if (!exists_) return false;
  exists_ = false;
  items_.clear();
  return true;
}

bool PopupMenu::AppendMenu(unsigned flags, unsigned id, std::string_view text) {
  if (!exists_) return false;
  const bool separator = (flags & MF_SEPARATOR) != 0;
  items_.push_back({flags, id, separator ? std::string() : std::string(text)});
  return true;
}

int PopupMenu::GetMenuItemCount() const { return exists_ ? static_cast<int>(items_.size()) : -1; }

bool PopupMenu::RemoveMenu(int position) {
  if (position < 0 || position >= static_cast<int>(items_.size())) return false;
  items_.erase(items_.begin() + position);
  return true;
}

bool PopupMenu::CheckMenuItem(unsigned id, unsigned check) {
  const auto item = std::find_if(items_.begin(), items_.end(), [id](const PopupItem& i) {
    return i.id == id && !(i.flags & MF_SEPARATOR);
  });
  if (item == items_.end()) return false;
  item->flags = (item->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  item->checkable = true;
  return true;
}

}  // namespace quilo
