// The command table's row and the menus' layouts (filled in res/menu.h), their lookup and checks.
#pragma once

#include <cstddef>
#include <span>

#include "res/ids.h"

namespace quilo {

// A key: a virtual-key code (a letter is its capital), with Ctrl when FCONTROL is set.
enum AcceleratorFlags : unsigned { FCONTROL = 0x08 };
enum AcceleratorKey : unsigned { VK_DELETE = 0x2E };

struct Accelerator {
  unsigned flags;
  unsigned key;  // 0: the command has no key
};

// One command as the menus and the keys show it. The menu bar's text shows its key's label after
// "\t"; the pop-ups' texts have no labels and mnemonics of their own. A null text: not in that
// menu. The key runs the command in the main window (never inside a box or dialog), and nothing
// while the command is not available. What it runs is the player's (ui/command_table.h).
struct Command {
  unsigned id;
  const char* barText;
  const char* popupText;
  Accelerator key;
};

// The row of an id; null for none (the separators' among them).
constexpr const Command* FindCommand(std::span<const Command> rows, unsigned id) {
  for (const Command& command : rows) {
    if (command.id == id) return &command;
  }
  return nullptr;
}

// A menu's items in order, by command id; ID_SEPARATOR for a separator. In the pop-ups a
// separator shows only between two items shown.
using MenuLayout = std::span<const unsigned>;

struct MenuPopup {
  const char* title;
  MenuLayout items;
};

// Every item of a layout has its row and the text for that menu (the bar's, or the pop-ups').
// Plain comparisons, no pointer to a row: they hold as constant expressions also under the
// undefined-behaviour sanitizer.
constexpr bool LayoutHasTexts(std::span<const Command> rows, MenuLayout layout, bool bar) {
  for (const unsigned id : layout) {
    bool found = id == ID_SEPARATOR;
    for (const Command& command : rows) {
      if (command.id == id) found = (bar ? command.barText : command.popupText) != nullptr;
    }
    if (!found) return false;
  }
  return true;
}

// No two rows share an id or a key.
constexpr bool RowsDistinct(std::span<const Command> rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
      const Accelerator& a = rows[i].key;
      const Accelerator& b = rows[j].key;
      if (rows[i].id == rows[j].id) return false;
      if (a.key != 0 && a.key == b.key && a.flags == b.flags) return false;
    }
  }
  return true;
}

}  // namespace quilo
