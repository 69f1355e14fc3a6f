// The command table (per command its texts in each menu, its key, its handler and the states its
// items show) and the layouts of the menu bar and both pop-ups.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "platform/ports/player_commands.h"
#include "res/ids.h"

namespace quilo {

// A key: a virtual-key code (a letter is its capital), with Ctrl when FCONTROL is set.
enum AcceleratorFlags : unsigned { FCONTROL = 0x08 };
enum AcceleratorKey : unsigned { VK_DELETE = 0x2E };

struct Accelerator {
  unsigned flags;
  unsigned key;  // 0: the command has no key
};

// One command. The menu bar's text shows its key's label after "\t"; the pop-ups' texts have no
// labels and mnemonics of their own. A null text: not in that menu. A null rule: always
// available, or never checked. The key runs the command in the main window (never inside a box
// or dialog), and nothing while the command is not available.
struct Command {
  unsigned id;
  const char* barText;
  const char* popupText;
  Accelerator key;
  void (PlayerCommands::*run)();
  // Unavailable: grayed in the menu bar, left out of the pop-ups.
  bool (PlayerCommands::*available)() const;
  bool (PlayerCommands::*checked)() const;
  // The entry the tray pop-up's item names: "text - [file name]".
  int (PlayerCommands::*trayNames)() const;
};

namespace command_rows {

using P = PlayerCommands;

// One row per command, its columns aligned by hand.
// clang-format off
inline constexpr auto kRows = std::to_array<Command>({
  // id                bar text                     pop-up text        key
  //   handler             available          checked           tray item names
  {ID_LIST_NEW,        "新規作成(&N)",              nullptr,           {},
     &P::OnListNew,      nullptr,           nullptr,          nullptr},
  {ID_LIST_OPEN,       "開く(&O)...\tCtrl+O",       "ﾘｽﾄを開く(&O)",   {FCONTROL, 'O'},
     &P::OnListOpen,     nullptr,           nullptr,          nullptr},
  {ID_LIST_OPEN_ADD,   "追加して開く(&A)",          nullptr,           {},
     &P::OnListOpenAdd,  &P::HasListName,   nullptr,          nullptr},
  {ID_LIST_SAVE,       "上書き保存(&S)\tCtrl+S",    nullptr,           {FCONTROL, 'S'},
     &P::OnListSave,     &P::HasListName,   nullptr,          nullptr},
  {ID_LIST_SAVE_AS,    "名前を付けて保存(&V)...",   nullptr,           {},
     &P::OnListSaveAs,   &P::HasEntries,    nullptr,          nullptr},
  {ID_ADD_FILE,        "一覧に追加(&I)\tCtrl+A",    "一覧に追加(&I)",  {FCONTROL, 'A'},
     &P::OnAddFile,      nullptr,           nullptr,          nullptr},
  {ID_DELETE,          "一覧から削除(&D)...\tDEL",  "一覧から削除(&D)", {0, VK_DELETE},
     &P::OnDelete,       &P::HasSelection,  nullptr,          nullptr},
  {ID_DELETE_ALL,      "全て削除(&A)",              "全て削除(&A)",    {},
     &P::OnDeleteAll,    &P::HasEntries,    nullptr,          nullptr},
  {ID_PLAY,            "再生(&P)\tCtrl+P",          "再生(&P)",        {FCONTROL, 'P'},
     &P::OnPlay,         &P::HasSelection,  nullptr,          &P::GetSelectedEntry},
  {ID_STOP,            "停止(&S)\tCtrl+T",          "停止(&S)",        {FCONTROL, 'T'},
     &P::OnStop,         &P::HasCurrent,    nullptr,          nullptr},
  {ID_PREV,            nullptr,                     "前へ(&V)",        {},
     &P::OnPrev,         &P::HasCurrent,    nullptr,          &P::GetPreviousEntry},
  {ID_NEXT,            nullptr,                     "次へ(&N)",        {},
     &P::OnNext,         &P::HasCurrent,    nullptr,          &P::GetNextEntry},
  {ID_CONTINUOUS,      "連続再生(&R)",              "連続再生(&E)",    {},
     &P::OnContinuous,   nullptr,           &P::IsContinuous, nullptr},
  {ID_TOPMOST,         "常に手前表示(&O)\tCtrl+Y",  "常に手前表示(&Z)", {FCONTROL, 'Y'},
     &P::OnTopMost,      nullptr,           &P::IsTopMost,    nullptr},
  {ID_SETTINGS,        "設定(&S)...\tCtrl+R",       "設定(&R)",        {FCONTROL, 'R'},
     &P::OnSettings,     nullptr,           nullptr,          nullptr},
  {ID_VERSION,         "ﾊﾞｰｼﾞｮﾝ情報(&A)",           "ﾊﾞｰｼﾞｮﾝ情報(&A)", {},
     &P::OnVersion,      nullptr,           nullptr,          nullptr},
  {ID_EXIT,            "終了(&X)\tCtrl+X",          "終了(&X)",        {FCONTROL, 'X'},
     &P::OnExit,         nullptr,           nullptr,          nullptr},
});
// clang-format on

}  // namespace command_rows

// Adding a command: its row here, its handler in PlayerCommands, its place in the layouts below.
inline constexpr const auto& kCommands = command_rows::kRows;

// The command of an id; null for none (the separators' among them).
constexpr const Command* FindCommand(unsigned id) {
  for (const Command& command : kCommands) {
    if (command.id == id) return &command;
  }
  return nullptr;
}

// A menu's items in order, by command id; ID_SEPARATOR for a separator. In the pop-ups a
// separator shows only between two items shown.
using MenuLayout = std::span<const unsigned>;

inline constexpr unsigned kListMenu[] = {
    ID_LIST_NEW,  ID_SEPARATOR,    ID_LIST_OPEN, ID_LIST_OPEN_ADD, ID_SEPARATOR,
    ID_LIST_SAVE, ID_LIST_SAVE_AS, ID_SEPARATOR, ID_EXIT,
};
inline constexpr unsigned kEditMenu[] = {ID_ADD_FILE, ID_DELETE, ID_SEPARATOR, ID_DELETE_ALL};
inline constexpr unsigned kPlayMenu[] = {ID_PLAY, ID_STOP};
inline constexpr unsigned kSettingsMenu[] = {
    ID_CONTINUOUS, ID_TOPMOST, ID_SEPARATOR, ID_SETTINGS, ID_SEPARATOR, ID_VERSION,
};

struct MenuPopup {
  const char* title;
  MenuLayout items;
};

// The menu bar IDR_MAINMENU: every item enabled and unmarked until the player sets them.
inline constexpr auto kMainMenu = std::to_array<MenuPopup>({
    {"ﾘｽﾄ(&L)", kListMenu},
    {"編集(&E)", kEditMenu},
    {"演奏(&P)", kPlayMenu},
    {"設定(&S)", kSettingsMenu},
});

// The list's pop-up and the tray's: their items naming an entry only in the tray.
inline constexpr unsigned kListPopup[] = {
    ID_PLAY,       ID_STOP,    ID_SEPARATOR, ID_ADD_FILE, ID_DELETE,    ID_DELETE_ALL, ID_SEPARATOR,
    ID_CONTINUOUS, ID_TOPMOST, ID_SEPARATOR, ID_SETTINGS, ID_SEPARATOR, ID_EXIT,
};
inline constexpr unsigned kTrayPopup[] = {
    ID_LIST_OPEN, ID_SEPARATOR, ID_PLAY,      ID_STOP,       ID_SEPARATOR,
    ID_PREV,      ID_NEXT,      ID_SEPARATOR, ID_CONTINUOUS, ID_TOPMOST,
    ID_SEPARATOR, ID_SETTINGS,  ID_VERSION,   ID_SEPARATOR,  ID_EXIT,
};

// Every item of a layout has its row and the text for that menu; every row has its handler, and
// no two rows share an id or a key.
constexpr bool LayoutHasTexts(MenuLayout layout, bool bar) {
  for (const unsigned id : layout) {
    bool found = id == ID_SEPARATOR;
    for (const Command& command : kCommands) {
      if (command.id == id) found = (bar ? command.barText : command.popupText) != nullptr;
    }
    if (!found) return false;
  }
  return true;
}

constexpr bool RowsSound() {
  for (std::size_t i = 0; i < kCommands.size(); ++i) {
    if (!kCommands[i].run) return false;
    for (std::size_t j = i + 1; j < kCommands.size(); ++j) {
      const Accelerator& a = kCommands[i].key;
      const Accelerator& b = kCommands[j].key;
      if (kCommands[i].id == kCommands[j].id) return false;
      if (a.key != 0 && a.key == b.key && a.flags == b.flags) return false;
    }
  }
  return true;
}

static_assert(LayoutHasTexts(kListMenu, true) && LayoutHasTexts(kEditMenu, true) &&
              LayoutHasTexts(kPlayMenu, true) && LayoutHasTexts(kSettingsMenu, true));
static_assert(LayoutHasTexts(kListPopup, false) && LayoutHasTexts(kTrayPopup, false));
static_assert(RowsSound());

namespace popup {

// An item naming an entry: the label, then the entry's file name in brackets.
inline constexpr char kEntryLabelFormat[] = "%s - [%s]";
// The tray pop-up's items naming an entry are cut to one byte less.
inline constexpr std::size_t kEntryLabelSize = 280;

}  // namespace popup

}  // namespace quilo
