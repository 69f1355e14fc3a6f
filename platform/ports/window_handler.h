// WindowHandler: what the main window delivers to the player, one call per message.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/ports/window.h"

namespace quilo {

enum SizeType : unsigned { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };

// What the mouse did over the notification icon.
enum MouseMessage : unsigned {
  WM_MOUSEMOVE = 0x200,
  WM_LBUTTONDOWN = 0x201,
  WM_LBUTTONUP = 0x202,
  WM_LBUTTONDBLCLK = 0x203,
  WM_RBUTTONDOWN = 0x204,
  WM_RBUTTONUP = 0x205,
  WM_MBUTTONUP = 0x208,
};

enum VirtualKey : unsigned { VK_RETURN = 13 };

// What the main window delivers to the player, one call per message, always through
// Deliver (platform/base/dispatch.h).
class WindowHandler {
 public:
  virtual ~WindowHandler() = default;

  // Once, after the window and its controls exist and before it is first shown.
  virtual void OnInitDialog() = 0;
  // Before the window is first shown (the handler places and shows it itself), and whenever it
  // is shown or hidden later.
  virtual void OnShowWindow(bool show) = 0;
  // After every change of size or state: the new state and the client area's size.
  virtual void OnSize(unsigned type, int cx, int cy) = 0;
  virtual void OnMove() = 0;
  // The close box, the window menu, Alt+F4, and Esc pressed anywhere in the window.
  virtual void OnClose() = 0;
  // Enter pressed anywhere in the window.
  virtual void OnOK() = 0;
  // The window is to close now, with nobody left to ask: the user's session is ending.
  virtual void OnCancel() = 0;
  virtual void OnKeyUp(unsigned key) = 0;
  virtual void OnTimer(unsigned id) = 0;
  // A menu command, by its id.
  virtual void OnCommand(unsigned id) = 0;
  // A command's key (the command table, res/menu.h) pressed in the window, by the command's id;
  // whether the command ran (not while it is unavailable).
  virtual bool OnAccelerator(unsigned id) = 0;
  // A command from the desktop's media controls, which know no selection.
  virtual void OnRemoteCommand(unsigned id) = 0;
  // A click and a double click on the list (the click after the selection has changed).
  virtual void OnListClick() = 0;
  virtual void OnListDblClk() = 0;
  // The user has finished dragging a column border of the list's header.
  virtual void OnHeaderEndTrack() = 0;
  // The notification icon's call-back: the icon's id and the mouse message over it. A double
  // click comes as WM_LBUTTONDOWN, then WM_LBUTTONDBLCLK.
  virtual void OnTrayNotify(unsigned iconId, unsigned mouseMessage) = 0;
  // A pop-up menu is asked for over a control (its id; 0: the window itself) at a screen point:
  // where the mouse was, or for the keyboard (Menu key, Shift+F10) at the list's current row.
  virtual void OnContextMenu(int control, Point point) = 0;
  // Files dropped on the window: their paths as the system's bytes, in the order given.
  virtual void OnDropFiles(const std::vector<std::string>& names) = 0;
  // Files handed to the player from outside the window (a later launch, the media controls):
  // their absolute paths as the system's bytes, in the order given. Handed over while a handler
  // runs (a box or dialog is open), they wait until none does, in the order they came, at most
  // kMaxWaitingHandOvers at a time.
  virtual void OnOpenFiles(const std::vector<std::string>& names) = 0;
};

// Hand-overs that wait for an open box or dialog at a time: as many as the instances' channel
// serves at once, each of at most its request's bytes.
inline constexpr std::size_t kMaxWaitingHandOvers = 32;

}  // namespace quilo
