// The TrayIcon port: the notification icon, its record and requests.
#pragma once

#include <array>

namespace quilo {

enum TrayFlags : unsigned { NIF_MESSAGE = 0x1, NIF_ICON = 0x2, NIF_TIP = 0x4 };
enum TrayRequest { NIM_ADD, NIM_MODIFY, NIM_DELETE };

// The notification-icon record kept by the main window. Only uFlags and szTip change after it
// has been filled. The icon's call-backs reach the main window as the message uCallbackMessage,
// carrying uID and the mouse message.
struct NotifyIconRecord {
  unsigned uID = 0;
  unsigned uFlags = 0;
  unsigned uCallbackMessage = 0;
  int iconId = 0;
  std::array<char, 64> szTip{};  // zero-terminated, at most 63 bytes of text
};

class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  // Adds, modifies (the fields that uFlags names) or deletes the icon. The caller ignores the
  // result: the player runs on without an icon when the desktop has no tray.
  virtual bool Notify(TrayRequest request, const NotifyIconRecord& record) = 0;
  // Whether the icon shows on a tray now: false where the desktop has none or after it went.
  virtual bool IsShown() const = 0;
};

}  // namespace quilo
