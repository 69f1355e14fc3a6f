// SimWindow: the scripted main window, its show states, timers, keys, drops and pop-ups.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/popup_menu.h"
#include "platform/ports/message_box.h"
#include "platform/ports/window.h"
#include "platform/ports/window_handler.h"

namespace quilo::sim {

// A pop-up menu as the window showed it.
struct ShownPopup {
  std::vector<PopupItem> items;
  unsigned flags;
  Point point;
};

// What the user does with the next pop-up: the item chosen by its command (nothing: dismissed),
// and what happens while it is still open.
struct PopupReply {
  std::optional<unsigned> choose;
  std::function<void()> whileOpen;
};

// A window with a frame of kFrame pixels around its client area and a menu bar of kMenuBar.
// Show commands and placements change its state as a desktop would and report it back through
// the handler given to Attach, as the real window does. A message posted by a handler (a chosen
// pop-up item) arrives once that handler has returned; one posted by the desktop (the tray's
// call-back) arrives at once, also while a box is open, as the box's own loop delivers it.
class SimWindow final : public Window {
 public:
  static constexpr int kFrame = 4;
  static constexpr int kMenuBar = 20;

  // Messages go to handler, through the boundary that reports file errors in boxes.
  void Attach(WindowHandler& handler, MessageBoxes& boxes) {
    handler_ = &handler;
    boxes_ = &boxes;
  }
  // Runs one message's handler as the real window does.
  void Deliver(const std::function<void(WindowHandler&)>& message);
  // Starts the window as the desktop does: initialisation, then the first show, after which the
  // window is visible unless the handler hid it.
  void Start();

  void SetCaption(const std::string& caption) override { captions.push_back(caption); }
  void SetIcon(int icon_id) override { iconId = icon_id; }
  bool IsIconic() const override { return state == SIZE_MINIMIZED; }
  bool IsZoomed() const override { return state == SIZE_MAXIMIZED; }
  void ShowWindow(ShowCommand command) override;
  void SetWindowPos(ZOrder z_order, int x, int y, int cx, int cy, unsigned flags) override;
  Rect GetWindowRect() const override;
  PlacementLimits GetPlacementLimits() const override { return limits; }
  void SetForeground() override { ++foregroundRequests; }
  void Update() override { ++updates; }
  Point GetCursorPos() const override { return cursor; }
  void DragAcceptFiles(bool accept) override { acceptsDrops = accept; }
  bool TrackPopupMenu(const PopupMenu& menu, unsigned flags, Point point) override;
  unsigned SetTimer(unsigned id, unsigned period_ms) override;
  bool KillTimer(unsigned id) override;
  void SendClose() override;
  void EndDialog(int result) override { endResult = result; }
  // As on the desktop, leaving is final: every box still open answers with its escape button,
  // and no message, box or dialog reaches the player any more.
  void PostQuit(int exit_code) override { quitCode = exit_code; }
  bool Quitting() const { return quitCode != kNoQuit; }

  // The user drags the frame to x, y or sizes it to cx × cy, as the desktop reports it.
  void UserMove(int x, int y);
  void UserResize(int cx, int cy);
  // The user drops files on the window; false when the window refuses drops now.
  bool Drop(const std::vector<std::string>& names);
  // The user presses a key in the window: FCONTROL or 0, and a virtual-key code. A command's key
  // (the command table, res/menu.h) reaches the handler as on the desktop, never while a handler
  // runs (a box, dialog or pop-up of the window has the keyboard). Whether the key's command ran:
  // false for any other key, while a handler runs, while the command is unavailable, and when a
  // file error cut it short.
  bool PressKey(unsigned flags, unsigned key);
  // Files handed over from outside (a later launch, the media controls), as on the desktop:
  // delivered at once, or while a handler runs kept until none does (at most
  // kMaxWaitingHandOvers); refused (false) beyond that and once the program is leaving.
  bool OpenFiles(const std::vector<std::string>& names);
  // Queues the answer to the next pop-up. An unscripted pop-up is dismissed.
  void ChoosePopupItem(std::optional<unsigned> id, std::function<void()> whileOpen = {});
  // A message of the player's own posted to the window: the tray's call-back WM_TRAYNOTIFY, with
  // the icon's id and the mouse message. Other messages are not handled.
  void PostMessage(unsigned message, unsigned wParam, unsigned lParam);
  // Reports the state again, unchanged, as the real window does when the tray goes away.
  void ReportState() { ReportSize(); }

  const std::string& caption() const { return captions.back(); }
  bool TimerRuns(unsigned id) const { return timers.count(id) != 0; }

  std::vector<std::string> captions{""};
  std::vector<ShowCommand> shows;
  int iconId = 0;
  bool visible = false;
  unsigned state = SIZE_RESTORED;
  Rect normal{0, 0, 0, 0};          // the frame in the normal state
  Rect maximized{0, 0, 1024, 768};  // the frame when maximised
  PlacementLimits limits{{maximized}, 120, 60};
  ZOrder zOrder = ZOrder::HWND_TOP;
  int foregroundRequests = 0;
  int updates = 0;
  Point cursor{0, 0};
  bool acceptsDrops = true;
  std::vector<ShownPopup> popups;
  std::deque<PopupReply> popupReplies;
  std::map<unsigned, unsigned> timers;  // id -> period
  bool refuseTimers = false;
  bool failKill = false;
  int closeRequests = 0;
  std::function<void()> onClose;  // what a close request runs, else the handler's OnClose
  int endResult = 0;              // 0: still running
  static constexpr int kNoQuit = -100;
  int quitCode = kNoQuit;

 private:
  void SetVisible(bool shown);
  bool hiddenByHandler_ = false;
  void ChangeState(unsigned new_state);
  void ReportSize();
  // Delivered once no more than depth handlers run.
  void Post(int depth, std::function<void(WindowHandler&)> message);
  void DeliverPosted();

  struct Posted {
    int depth;
    std::function<void(WindowHandler&)> message;
  };

  WindowHandler* handler_ = nullptr;
  int depth_ = 0;  // messages being handled, nested ones included
  std::size_t waitingHandOvers_ = 0;
  bool popupOpen_ = false;
  std::deque<Posted> posted_;
  MessageBoxes* boxes_ = nullptr;
};

// Whether the program is leaving, so that a box or dialog modal over owner ends at once.
inline bool Leaving(const SimWindow* owner) { return owner && owner->Quitting(); }

}  // namespace quilo::sim
