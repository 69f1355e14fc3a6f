// The window's pop-up menu as a plain list of items, built by the player and shown by the window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quilo {

enum MenuItemFlags : unsigned {
  MF_STRING = 0x0,
  MF_UNCHECKED = 0x0,
  MF_CHECKED = 0x8,
  MF_SEPARATOR = 0x800,
};

// Where a pop-up opens: its top-left corner at the point; its items answer either button.
enum TrackPopupFlags : unsigned { TPM_LEFTALIGN = 0x0, TPM_RIGHTBUTTON = 0x2 };

struct PopupItem {
  unsigned flags = MF_STRING;  // MF_SEPARATOR for a separator; MF_CHECKED when marked
  unsigned id = 0;             // the command it sends
  std::string text;            // empty for a separator
  bool checkable = false;      // given a mark or its absence by CheckMenuItem: a switch
};

// One pop-up menu for the window's whole life. Until it is created and after it is destroyed it
// holds no items and takes none.
class PopupMenu {
 public:
  // Creates it empty; false when it exists already.
  bool CreatePopupMenu();
  bool DestroyMenu();
  bool Exists() const { return exists_; }

  // Adds an item at the end: MF_STRING with its text, or MF_SEPARATOR (no text).
  bool AppendMenu(unsigned flags, unsigned id, std::string_view text = {});
  // The number of items; -1 when the menu does not exist.
  int GetMenuItemCount() const;
  // Removes the item at position; false when there is none.
  bool RemoveMenu(int position);
  // Sets or clears the mark (MF_CHECKED or MF_UNCHECKED) of the first item sending id.
  bool CheckMenuItem(unsigned id, unsigned check);

  const std::vector<PopupItem>& Items() const { return items_; }

 private:
  bool exists_ = false;
  std::vector<PopupItem> items_;
};

}  // namespace quilo
