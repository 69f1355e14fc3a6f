// Timer, tray, icon and command ids, and the timers' periods.
#pragma once

namespace quilo {

// TIMER_SAVE_DEFAULTS: once, when the first show found no settings file, to write it once the
// window is on the screen.
enum TimerId : unsigned { TIMER_PROGRESS = 1, TIMER_START_MINIMIZED = 2, TIMER_SAVE_DEFAULTS = 3 };

inline constexpr unsigned kProgressPeriodMs = 400;
inline constexpr unsigned kStartMinimizedDelayMs = 700;

inline constexpr unsigned TRAY_ICON_ID = 111;
inline constexpr unsigned WM_TRAYNOTIFY = 0x5F4;
inline constexpr int IDR_MAINICON = 128;
inline constexpr int IDC_LIST = 1000;

// Command ids: the menus, the keys and the media controls dispatch through these.
enum CommandId : unsigned {
  ID_LIST_NEW = 32776,
  ID_LIST_OPEN = 32779,
  ID_LIST_OPEN_ADD = 32780,
  ID_LIST_SAVE = 32778,
  ID_LIST_SAVE_AS = 32777,
  ID_ADD_FILE = 32782,
  ID_DELETE = 107,
  ID_DELETE_ALL = 108,
  ID_PLAY = 1001,
  ID_STOP = 110,
  ID_PREV = 113,
  ID_NEXT = 114,
  ID_CONTINUOUS = 109,
  ID_TOPMOST = 106,
  ID_SETTINGS = 1004,
  ID_VERSION = 32781,
  ID_EXIT = 1002,
  ID_SEPARATOR = 1003,
};

}  // namespace quilo
