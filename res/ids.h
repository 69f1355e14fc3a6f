#pragma once

namespace quilo {

enum TimerId : unsigned { TIMER_PROGRESS = 1, TIMER_START_MINIMIZED = 2 };

inline constexpr unsigned TRAY_ICON_ID = 111;
inline constexpr unsigned WM_TRAYNOTIFY = 0x5F4;
inline constexpr int IDR_MAINICON = 128;

inline constexpr unsigned kProgressPeriodMs = 400;
inline constexpr unsigned kStartMinimizedDelayMs = 700;

}  // namespace quilo
