// The command table (per command its texts in each menu and its key) and the layouts of the menu
// bar and both pop-ups.
#pragma once

#include <array>
#include <cstddef>

#include "platform/base/command.h"
#include "res/ids.h"

namespace quilo {

// One row per command, its columns aligned by hand. Adding a command: its row here, its place in
// the layouts below, its handler in CPlayerDlg and its row in ui/command_table.h.
// clang-format off
inline constexpr auto kCommands = std::to_array<Command>({
  // id                bar text                     pop-up text        key
  {ID_LIST_NEW,        "新規作成(&N)",              nullptr,           {}},
  {ID_LIST_OPEN,       "開く(&O)...\tCtrl+O",       "ﾘｽﾄを開く(&O)",   {FCONTROL, 'O'}},
  {ID_LIST_OPEN_ADD,   "追加して開く(&A)",          nullptr,           {}},
  {ID_LIST_SAVE,       "上書き保存(&S)\tCtrl+S",    nullptr,           {FCONTROL, 'S'}},
  {ID_LIST_SAVE_AS,    "名前を付けて保存(&V)...",   nullptr,           {}},
  {ID_ADD_FILE,        "一覧に追加(&I)\tCtrl+A",    "一覧に追加(&I)",  {FCONTROL, 'A'}},
  {ID_DELETE,          "一覧から削除(&D)...\tDEL",  "一覧から削除(&D)", {0, VK_DELETE}},
  {ID_DELETE_ALL,      "全て削除(&A)",              "全て削除(&A)",    {}},
  {ID_PLAY,            "再生(&P)\tCtrl+P",          "再生(&P)",        {FCONTROL, 'P'}},
  {ID_STOP,            "停止(&S)\tCtrl+T",          "停止(&S)",        {FCONTROL, 'T'}},
  {ID_PREV,            nullptr,                     "前へ(&V)",        {}},
  {ID_NEXT,            nullptr,                     "次へ(&N)",        {}},
  {ID_CONTINUOUS,      "連続再生(&R)",              "連続再生(&E)",    {}},
  {ID_TOPMOST,         "常に手前表示(&O)\tCtrl+Y",  "常に手前表示(&Z)", {FCONTROL, 'Y'}},
  {ID_SETTINGS,        "設定(&S)...\tCtrl+R",       "設定(&R)",        {FCONTROL, 'R'}},
  {ID_VERSION,         "ﾊﾞｰｼﾞｮﾝ情報(&A)",           "ﾊﾞｰｼﾞｮﾝ情報(&A)", {}},
  {ID_EXIT,            "終了(&X)\tCtrl+X",          "終了(&X)",        {FCONTROL, 'X'}},
});
// clang-format on

inline constexpr unsigned kListMenu[] = {
    ID_LIST_NEW,  ID_SEPARATOR,    ID_LIST_OPEN, ID_LIST_OPEN_ADD, ID_SEPARATOR,
    ID_LIST_SAVE, ID_LIST_SAVE_AS, ID_SEPARATOR, ID_EXIT,
};
inline constexpr unsigned kEditMenu[] = {ID_ADD_FILE, ID_DELETE, ID_SEPARATOR, ID_DELETE_ALL};
inline constexpr unsigned kPlayMenu[] = {ID_PLAY, ID_STOP};
inline constexpr unsigned kSettingsMenu[] = {
    ID_CONTINUOUS, ID_TOPMOST, ID_SEPARATOR, ID_SETTINGS, ID_SEPARATOR, ID_VERSION,
};

// The menu bar: every item enabled and unmarked until the player sets them.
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

static_assert(LayoutHasTexts(kCommands, kListMenu, true) &&
              LayoutHasTexts(kCommands, kEditMenu, true) &&
              LayoutHasTexts(kCommands, kPlayMenu, true) &&
              LayoutHasTexts(kCommands, kSettingsMenu, true));
static_assert(LayoutHasTexts(kCommands, kListPopup, false) &&
              LayoutHasTexts(kCommands, kTrayPopup, false));
static_assert(RowsDistinct(kCommands));

namespace popup {

// An item naming an entry: the label, then the entry's file name in brackets.
inline constexpr char kEntryLabelFormat[] = "%s - [%s]";
// The tray pop-up's items naming an entry are cut to one byte less.
inline constexpr std::size_t kEntryLabelSize = 280;

}  // namespace popup

}  // namespace quilo
