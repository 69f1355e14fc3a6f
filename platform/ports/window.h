// The Window port: caption, icon, show states, placement, timers and the end of the run.
#pragma once

#include <string>
#include <vector>

namespace quilo {

class PopupMenu;

// Screen coordinates of the window's frame, the frame included.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Where the window can be placed: the area of each screen that panels and docks leave free, the
// primary screen's first, and the smallest frame the window accepts.
struct PlacementLimits {
  std::vector<Rect> workAreas;
  int minWidth = 0;
  int minHeight = 0;
};

// A point on the screen.
struct Point {
  int x = 0;
  int y = 0;
};

enum ShowCommand {
  SW_HIDE,
  SW_SHOWNORMAL,     // shown, restored to its normal placement, activated
  SW_SHOWMINIMIZED,  // shown and minimised
  SW_SHOWMAXIMIZED,
  SW_SHOW,  // shown in its current state
  SW_MINIMIZE,
  SW_RESTORE,  // from minimised or maximised back to the normal placement, shown
};

enum class ZOrder { HWND_TOP, HWND_TOPMOST, HWND_NOTOPMOST };

enum WindowPosFlags : unsigned {
  SWP_NOSIZE = 0x1,
  SWP_NOMOVE = 0x2,
  SWP_SHOWWINDOW = 0x40,
  SWP_HIDEWINDOW = 0x80,
};

// The main window as the player's rules see it. Every call runs on the window's thread.
class Window {
 public:
  virtual ~Window() = default;

  virtual void SetCaption(const std::string& caption) = 0;
  // The window's picture, for its frame and the task bar.
  virtual void SetIcon(int icon_id) = 0;

  // Minimised (iconic) and maximised (zoomed).
  virtual bool IsIconic() const = 0;
  virtual bool IsZoomed() const = 0;
  // Changes of state are reported back as OnSize with the new state and client size.
  virtual void ShowWindow(ShowCommand command) = 0;
  // Places the frame at x, y with size cx × cy (unless SWP_NOMOVE / SWP_NOSIZE), changes the
  // stacking (HWND_TOPMOST keeps the window above others until HWND_NOTOPMOST) and shows or hides
  // it with SWP_SHOWWINDOW / SWP_HIDEWINDOW.
  virtual void SetWindowPos(ZOrder z_order, int x, int y, int cx, int cy, unsigned flags) = 0;
  virtual Rect GetWindowRect() const = 0;
  virtual PlacementLimits GetPlacementLimits() const = 0;
  // Brings the window to the front and gives it the keyboard.
  virtual void SetForeground() = 0;
  // Paints what is pending now.
  virtual void Update() = 0;
  // The pointer's position on the screen.
  virtual Point GetCursorPos() const = 0;

  // Files dropped on the window arrive as OnDropFiles while drops are accepted, which they are
  // from the window's creation on; refused, they are turned away.
  virtual void DragAcceptFiles(bool accept) = 0;
  // Opens the menu at point (TrackPopupFlags) and returns once it has closed. The chosen item's
  // id arrives afterwards as OnCommand, after the calling handler has returned; dismissing the
  // menu sends nothing. False, and nothing shown, for a menu with no items or while another
  // pop-up is open.
  virtual bool TrackPopupMenu(const PopupMenu& menu, unsigned flags, Point point) = 0;

  // Starts (or restarts) the window's timer with this id; its ticks arrive as OnTimer(id) on the
  // window's thread, also inside modal boxes. Returns id, or 0 when the system refuses.
  virtual unsigned SetTimer(unsigned id, unsigned period_ms) = 0;
  // Stops the timer; false when no such timer runs.
  virtual bool KillTimer(unsigned id) = 0;

  // Delivers a close request to the window now, as the close box would, and returns when its
  // handling has finished.
  virtual void SendClose() = 0;
  // Ends the window's run with this result once the current handler returns.
  virtual void EndDialog(int result) = 0;
  // Leaves the program's event loop at once, nested loops included; nothing more is delivered.
  virtual void PostQuit(int exit_code) = 0;
};

}  // namespace quilo
