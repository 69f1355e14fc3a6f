// The scripted window: its messages, show states and placement, keys, drops and pop-ups.
#include "adapters/sim/sim_window.h"

#include <algorithm>
#include <utility>

#include "platform/base/dispatch.h"
#include "res/ids.h"
#include "res/menu.h"

namespace quilo::sim {

unsigned SimWindow::SetTimer(unsigned id, unsigned period_ms) {
  if (refuseTimers) return 0;
  timers[id] = period_ms;
  return id;
}

bool SimWindow::KillTimer(unsigned id) {
  if (failKill) return false;
  return timers.erase(id) != 0;
}

void SimWindow::Deliver(const std::function<void(WindowHandler&)>& message) {
  if (!handler_ || Quitting()) return;
  ++depth_;
  quilo::Deliver(*boxes_, [&] { message(*handler_); });
  --depth_;
  DeliverPosted();
}

void SimWindow::Post(int depth, std::function<void(WindowHandler&)> message) {
  posted_.push_back({depth, std::move(message)});
  DeliverPosted();
}

void SimWindow::DeliverPosted() {
  for (;;) {
    const auto ready = std::find_if(posted_.begin(), posted_.end(),
                                    [this](const Posted& p) { return p.depth >= depth_; });
    if (ready == posted_.end()) return;
    const auto message = std::move(ready->message);
    posted_.erase(ready);
    Deliver(message);
  }
}

void SimWindow::PostMessage(unsigned message, unsigned wParam, unsigned lParam) {
  if (message != WM_TRAYNOTIFY) return;
  Post(depth_, [=](WindowHandler& h) { h.OnTrayNotify(wParam, lParam); });
}

bool SimWindow::PressKey(unsigned flags, unsigned key) {
  if (depth_ > 0 || Quitting()) return false;
  for (const Command& command : kCommands) {
    if (command.key.key == 0 || command.key.flags != flags || command.key.key != key) continue;
    bool ran = false;
    Deliver([&ran, id = command.id](WindowHandler& h) { ran = h.OnAccelerator(id); });
    return ran;
  }
  return false;
}

bool SimWindow::Drop(const std::vector<std::string>& names) {
  if (!acceptsDrops) return false;
  Deliver([&](WindowHandler& h) { h.OnDropFiles(names); });
  return true;
}

bool SimWindow::OpenFiles(const std::vector<std::string>& names) {
  if (!handler_ || Quitting() || waitingHandOvers_ == kMaxWaitingHandOvers) return false;
  ++waitingHandOvers_;
  Post(0, [this, names](WindowHandler& h) {
    --waitingHandOvers_;
    h.OnOpenFiles(names);
  });
  return true;
}

void SimWindow::ChoosePopupItem(std::optional<unsigned> id, std::function<void()> whileOpen) {
  popupReplies.push_back({id, std::move(whileOpen)});
}

bool SimWindow::TrackPopupMenu(const PopupMenu& menu, unsigned flags, Point point) {
  if (menu.GetMenuItemCount() <= 0 || popupOpen_) return false;
  popups.push_back({menu.Items(), flags, point});
  if (popupReplies.empty()) return true;
  PopupReply reply = std::move(popupReplies.front());
  popupReplies.pop_front();
  popupOpen_ = true;
  if (reply.whileOpen) reply.whileOpen();
  popupOpen_ = false;
  // Only an item the menu offers can be chosen.
  const auto& items = popups.back().items;
  const bool offered = reply.choose && std::any_of(items.begin(), items.end(), [&](const auto& i) {
                         return i.id == *reply.choose && !(i.flags & MF_SEPARATOR);
                       });
  if (offered) Post(depth_ - 1, [id = *reply.choose](WindowHandler& h) { h.OnCommand(id); });
  return true;
}

void SimWindow::SendClose() {
  ++closeRequests;
  if (Quitting()) return;
  if (onClose) {
    onClose();
  } else {
    Deliver([](WindowHandler& h) { h.OnClose(); });
  }
}

void SimWindow::Start() {
  Deliver([](WindowHandler& h) { h.OnInitDialog(); });
  hiddenByHandler_ = false;
  Deliver([](WindowHandler& h) { h.OnShowWindow(true); });
  if (!hiddenByHandler_) SetVisible(true);
}

void SimWindow::SetVisible(bool shown) {
  if (!shown) hiddenByHandler_ = true;
  if (visible == shown) return;
  visible = shown;
  Deliver([shown](WindowHandler& h) { h.OnShowWindow(shown); });
}

void SimWindow::ChangeState(unsigned new_state) {
  if (state == new_state) return;
  state = new_state;
  ReportSize();
}

void SimWindow::ReportSize() {
  const Rect frame = GetWindowRect();
  const int cx = state == SIZE_MINIMIZED ? 0 : frame.right - frame.left - 2 * kFrame;
  const int cy = state == SIZE_MINIMIZED ? 0 : frame.bottom - frame.top - 2 * kFrame - kMenuBar;
  const unsigned type = state;
  Deliver([=](WindowHandler& h) { h.OnSize(type, cx, cy); });
}

void SimWindow::ShowWindow(ShowCommand command) {
  shows.push_back(command);
  switch (command) {
    case SW_HIDE:
      SetVisible(false);
      break;
    case SW_SHOW:
      SetVisible(true);
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      SetVisible(true);
      ChangeState(SIZE_RESTORED);
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      SetVisible(true);
      ChangeState(SIZE_MINIMIZED);
      break;
    case SW_SHOWMAXIMIZED:
      SetVisible(true);
      ChangeState(SIZE_MAXIMIZED);
      break;
  }
}

void SimWindow::SetWindowPos(ZOrder z_order, int x, int y, int cx, int cy, unsigned flags) {
  if (z_order != ZOrder::HWND_TOP) zOrder = z_order;
  const Rect before = normal;
  if (!(flags & SWP_NOMOVE))
    normal = {x, y, x + normal.right - normal.left, y + normal.bottom - normal.top};
  if (!(flags & SWP_NOSIZE)) normal = {normal.left, normal.top, normal.left + cx, normal.top + cy};
  if (flags & SWP_HIDEWINDOW) SetVisible(false);
  if (flags & SWP_SHOWWINDOW) SetVisible(true);
  if (state != SIZE_RESTORED) return;
  if (normal.left != before.left || normal.top != before.top) {
    Deliver([](WindowHandler& h) { h.OnMove(); });
  }
  if (normal.right - normal.left != before.right - before.left ||
      normal.bottom - normal.top != before.bottom - before.top) {
    ReportSize();
  }
}

Rect SimWindow::GetWindowRect() const {
  if (state == SIZE_MAXIMIZED) return maximized;
  if (state == SIZE_MINIMIZED) return {-32000, -32000, -31840, -31972};
  return normal;
}

void SimWindow::UserMove(int x, int y) {
  if (state == SIZE_RESTORED)
    normal = {x, y, x + normal.right - normal.left, y + normal.bottom - normal.top};
  Deliver([](WindowHandler& h) { h.OnMove(); });
}

void SimWindow::UserResize(int cx, int cy) {
  if (state == SIZE_RESTORED) normal = {normal.left, normal.top, normal.left + cx, normal.top + cy};
  ReportSize();
}

}  // namespace quilo::sim
