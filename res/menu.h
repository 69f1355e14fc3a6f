// The menu bar's items and their texts.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "res/ids.h"

namespace quilo {

// One item of a menu: its text ("\t" separates the shortcut label, whose key kAccelerators
// binds), or a separator when text is null.
struct MenuEntry {
  const char* text;
  unsigned id;
};

inline constexpr MenuEntry kSeparator{nullptr, ID_SEPARATOR};

struct MenuPopup {
  const char* title;
  std::span<const MenuEntry> items;
};

inline constexpr std::array<MenuEntry, 9> kListMenu{{
    {"新規作成(&N)", ID_LIST_NEW},
    kSeparator,
    {"開く(&O)...\tCtrl+O", ID_LIST_OPEN},
    {"追加して開く(&A)", ID_LIST_OPEN_ADD},
    kSeparator,
    {"上書き保存(&S)\tCtrl+S", ID_LIST_SAVE},
    {"名前を付けて保存(&V)...", ID_LIST_SAVE_AS},
    kSeparator,
    {"終了(&X)\tCtrl+X", ID_EXIT},
}};

inline constexpr std::array<MenuEntry, 4> kEditMenu{{
    {"一覧に追加(&I)\tCtrl+A", ID_ADD_FILE},
    {"一覧から削除(&D)...\tDEL", ID_DELETE},
    kSeparator,
    {"全て削除(&A)", ID_DELETE_ALL},
}};

inline constexpr std::array<MenuEntry, 2> kPlayMenu{{
    {"再生(&P)\tCtrl+P", ID_PLAY},
    {"停止(&S)\tCtrl+T", ID_STOP},
}};

inline constexpr std::array<MenuEntry, 6> kSettingsMenu{{
    {"連続再生(&R)", ID_CONTINUOUS},
    {"常に手前表示(&O)\tCtrl+Y", ID_TOPMOST},
    kSeparator,
    {"設定(&S)...\tCtrl+R", ID_SETTINGS},
    kSeparator,
    {"ﾊﾞｰｼﾞｮﾝ情報(&A)", ID_VERSION},
}};

// The menu bar IDR_MAINMENU: every item enabled and unmarked until the player sets them.
inline constexpr std::array<MenuPopup, 4> kMainMenu{{
    {"ﾘｽﾄ(&L)", kListMenu},
    {"編集(&E)", kEditMenu},
    {"演奏(&P)", kPlayMenu},
    {"設定(&S)", kSettingsMenu},
}};

// The accelerator table IDR_ACCEL: each key runs its command in the main window (never inside a
// box or dialog), and nothing while that command is grayed. A key is a virtual-key code (a letter
// is its capital), with Ctrl when FCONTROL is set.
enum AcceleratorFlags : unsigned { FCONTROL = 0x08 };
enum AcceleratorKey : unsigned { VK_DELETE = 0x2E };

struct Accelerator {
  unsigned flags;
  unsigned key;
  unsigned id;
};

inline constexpr std::array<Accelerator, 9> kAccelerators{{
    {FCONTROL, 'A', ID_ADD_FILE},
    {FCONTROL, 'O', ID_LIST_OPEN},
    {FCONTROL, 'R', ID_SETTINGS},
    {FCONTROL, 'S', ID_LIST_SAVE},
    {0, VK_DELETE, ID_DELETE},
    {FCONTROL, 'X', ID_EXIT},
    {FCONTROL, 'Y', ID_TOPMOST},
    // The play and stop items show these two as well.
    {FCONTROL, 'P', ID_PLAY},
    {FCONTROL, 'T', ID_STOP},
}};

// The pop-up menus' texts: no shortcut labels, and mnemonics of their own.
namespace popup {

inline constexpr char kPlay[] = "再生(&P)";
inline constexpr char kStop[] = "停止(&S)";
inline constexpr char kAddFile[] = "一覧に追加(&I)";
inline constexpr char kDelete[] = "一覧から削除(&D)";
inline constexpr char kDeleteAll[] = "全て削除(&A)";
inline constexpr char kContinuous[] = "連続再生(&E)";
inline constexpr char kTopMost[] = "常に手前表示(&Z)";
inline constexpr char kSettings[] = "設定(&R)";
inline constexpr char kExit[] = "終了(&X)";
inline constexpr char kOpenList[] = "ﾘｽﾄを開く(&O)";
inline constexpr char kPrev[] = "前へ(&V)";
inline constexpr char kNext[] = "次へ(&N)";
inline constexpr char kVersion[] = "ﾊﾞｰｼﾞｮﾝ情報(&A)";

// An item naming an entry: the label, then the entry's file name in brackets.
inline constexpr char kEntryLabelFormat[] = "%s - [%s]";
// The tray pop-up's items naming an entry are cut to one byte less.
inline constexpr std::size_t kEntryLabelSize = 280;

}  // namespace popup

}  // namespace quilo
