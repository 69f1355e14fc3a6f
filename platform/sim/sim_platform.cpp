// The scripted ports: the window and its messages, list, boxes, dialogs, tray, device and files.
#include "platform/sim/sim_platform.h"

#include <algorithm>
#include <cstring>

#include "platform/base/dispatch.h"
#include "platform/base/file_error.h"
#include "res/ids.h"
#include "res/menu.h"

namespace quilo::sim {
namespace {

// Whether the program is leaving, so that a modal box or dialog over owner ends at once.
bool Leaving(const SimWindow* owner) { return owner && owner->Quitting(); }

}  // namespace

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
  for (const Accelerator& accelerator : kAccelerators) {
    if (accelerator.flags != flags || accelerator.key != key) continue;
    Deliver([id = accelerator.id](WindowHandler& h) { h.OnAccelerator(id); });
    return true;
  }
  return false;
}

bool SimWindow::Drop(const std::vector<std::string>& names) {
  if (!acceptsDrops) return false;
  Deliver([&](WindowHandler& h) { h.OnDropFiles(names); });
  return true;
}

bool SimWindow::OpenFiles(const std::vector<std::string>& names) {
  if (!handler_ || depth_ > 0 || Quitting()) return false;
  Deliver([&](WindowHandler& h) { h.OnOpenFiles(names); });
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

void SimList::InsertItem(int pos, std::string_view text) {
  pos = std::clamp(pos, 0, GetItemCount());
  store_.Insert(pos, text);
  states_.insert(states_.begin() + pos, 0);
}

void SimList::DeleteItem(int pos) {
  if (pos < 0 || pos >= GetItemCount()) return;
  store_.Remove(pos);
  states_.erase(states_.begin() + pos);
}

void SimList::DeleteAllItems() {
  store_.Clear();
  states_.clear();
}

std::string_view SimList::GetItemText(int pos, int column) const {
  return store_.Text(pos, column);
}

void SimList::SetItemText(int pos, int column, std::string_view text) {
  store_.SetText(pos, column, text);
}

void SimList::InsertColumn(int column, const std::string& heading, int width) {
  columns.insert(columns.begin() + column, Column{heading, width});
}

int SimList::GetNextSelectedItem(int start) const {
  for (int p = std::max(start + 1, 0); p < GetItemCount(); ++p) {
    if (states_[p] & LVIS_SELECTED) return p;
  }
  return -1;
}

void SimList::SetItemState(int pos, const ListItemState& state) {
  if (pos == -1) {
    for (int p = 0; p < GetItemCount(); ++p) ApplyState(p, state);
  } else if (pos >= 0 && pos < GetItemCount()) {
    ApplyState(pos, state);
  }
}

void SimList::ApplyState(int pos, const ListItemState& state) {
  const unsigned set = state.state & state.stateMask;
  // One selected row and one focused row at most, as in a single-selection view.
  for (unsigned& other : states_) other &= ~set;
  states_[pos] = (states_[pos] & ~state.stateMask) | set;
}

std::vector<std::string> SimList::Paths() const {
  std::vector<std::string> paths;
  for (int p = 0; p < GetItemCount(); ++p) paths.emplace_back(store_.Text(p, 0));
  return paths;
}

int SimList::Focused() const {
  const auto it = std::find_if(states_.begin(), states_.end(),
                               [](unsigned s) { return (s & LVIS_FOCUSED) != 0; });
  return it == states_.end() ? -1 : static_cast<int>(it - states_.begin());
}

void SimList::Select(int pos) {
  SetItemState(pos, {LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED});
}

int EscapeAnswer(unsigned style) {
  switch (style & 0xF) {
    case MB_YESNO:
      return IDNO;
    case MB_YESNOCANCEL:
      return IDCANCEL;
    default:
      return IDOK;
  }
}

int SimBoxes::Show(const std::string& text, const std::string& caption, unsigned style) {
  if (Leaving(owner)) return EscapeAnswer(style);
  shown.push_back({text, caption, style});
  if (replies.empty()) return EscapeAnswer(style);
  BoxReply reply = std::move(replies.front());
  replies.pop_front();
  if (reply.whileOpen) reply.whileOpen();
  // Exit chosen while the box was open ended it before the user could answer.
  return Leaving(owner) ? EscapeAnswer(style) : reply.answer;
}

void SimBoxes::Reply(int answer, std::function<void()> whileOpen) {
  replies.push_back({answer, std::move(whileOpen)});
}

bool SimTray::Notify(TrayRequest request, const NotifyIconRecord& given) {
  requests.push_back(request);
  if (request == NIM_DELETE) {
    present = false;
    return true;
  }
  if (request == NIM_ADD) present = true;
  if (!present) return false;
  if (request == NIM_ADD) record = given;
  if (given.uFlags & NIF_TIP) record.szTip = given.szTip;
  return true;
}

void SimTray::Mouse(unsigned mouseMessage) {
  if (IsShown() && (record.uFlags & NIF_MESSAGE)) {
    window_.PostMessage(record.uCallbackMessage, record.uID, mouseMessage);
  }
}

void SimTray::LoseTray() {
  hasTray = false;
  window_.ReportState();
}

int SimDevice::Open(const std::string& path) {
  log.push_back("open " + path);
  playedAt_.reset();
  open_ = openResult == 0 ? path : std::string();
  return openResult;
}

int SimDevice::Play() {
  log.push_back("play");
  if (playResult == 0 && !open_.empty()) playedAt_ = clock_.now;
  return playResult;
}

void SimDevice::Stop() {
  log.push_back("stop");
  playedAt_.reset();
}

void SimDevice::Close() {
  log.push_back("close");
  playedAt_.reset();
  open_.clear();
}

StreamState SimDevice::Poll() {
  const auto length = lengths.find(open_);
  const auto failure = failures.find(open_);
  if (length == lengths.end() && failure == failures.end()) return StreamState::kUnknown;
  if (!playedAt_) return StreamState::kPlaying;
  const ClockSeconds played = clock_.now - *playedAt_;
  if (failure != failures.end() && played >= failure->second) return StreamState::kFailed;
  if (length != lengths.end() && played >= length->second) return StreamState::kEnded;
  return StreamState::kPlaying;
}

std::optional<ChosenFile> SimFileDialogs::Show(const FileDialogRequest& request) {
  if (Leaving(owner)) return std::nullopt;
  shown.push_back(request);
  if (answers.empty()) return std::nullopt;
  auto [path, whileOpen] = std::move(answers.front());
  answers.pop_front();
  if (whileOpen) whileOpen();
  if (!path || Leaving(owner)) return std::nullopt;
  return ChosenFile{*path, path->substr(path->rfind('/') + 1)};
}

void SimFileDialogs::Choose(std::optional<std::string> path, std::function<void()> whileOpen) {
  answers.emplace_back(std::move(path), std::move(whileOpen));
}

void SimSettingsView::SetEditText(const std::string& text) {
  edit = text;
  handler->OnEditChange(*this);
}

void SimSettingsView::Type(const std::string& text) {
  SetEditText(limit > 0 && text.size() > static_cast<std::size_t>(limit) ? text.substr(0, limit)
                                                                         : text);
}

int SimDialogs::RunSettings(SettingsDialogHandler& handler) {
  if (Leaving(owner)) return IDCANCEL;
  ++settingsRuns;
  if (failCreate) return -1;
  SimSettingsView view;
  view.handler = &handler;
  handler.OnShowWindow(view);
  if (settingsScript) settingsScript(view, handler);
  return Leaving(owner) ? IDCANCEL : view.result;
}

int SimDialogs::RunVersion() {
  if (Leaving(owner)) return IDCANCEL;
  ++versionRuns;
  return IDOK;
}

namespace {

class SimBinaryFile final : public BinaryFile {
 public:
  SimBinaryFile(const SimFiles::File& file, std::string path,
                std::shared_ptr<SimFiles::Release> release)
      : file_(file), path_(std::move(path)), release_(std::move(release)) {}

  std::size_t Read(void* buffer, std::size_t size) override {
    if (file_.readsHang) {
      // Released when the files go: nothing of them may be touched afterwards.
      std::unique_lock lock(release_->mutex);
      release_->opened.wait(lock, [this] { return release_->open; });
      return 0;
    }
    const std::uint64_t end = position_ + size;
    if (file_.failReadAt && *file_.failReadAt >= position_ && *file_.failReadAt < end) {
      throw FileError(path_, EIO);
    }
    const std::size_t available =
        position_ >= file_.bytes.size()
            ? 0
            : std::min<std::uint64_t>(size, file_.bytes.size() - position_);
    std::memcpy(buffer, file_.bytes.data() + position_, available);
    position_ += size;
    return available;
  }
  void Skip(std::uint64_t offset) override { position_ += offset; }
  void SeekTo(std::uint64_t offset) override { position_ = offset; }

 private:
  const SimFiles::File& file_;
  std::string path_;
  std::shared_ptr<SimFiles::Release> release_;
  std::uint64_t position_ = 0;
};

}  // namespace

std::optional<FileStatus> SimFiles::GetStatus(const std::string& path) {
  if (folders.count(path)) return FileStatus{4096};
  const auto it = files.find(path);
  if (it == files.end()) return std::nullopt;
  return FileStatus{it->second.reportedSize.value_or(it->second.bytes.size())};
}

std::unique_ptr<BinaryFile> SimFiles::OpenRead(const std::string& path) {
  const auto it = files.find(path);
  if (it == files.end() || it->second.opensLeft == 0) return nullptr;
  if (it->second.opensLeft > 0) --it->second.opensLeft;
  return std::make_unique<SimBinaryFile>(it->second, path, release_);
}

void SimFiles::ReleaseHungReads() {
  {
    const std::lock_guard lock(release_->mutex);
    release_->open = true;
  }
  release_->opened.notify_all();
}

bool SimWaiter::Wait(Completion& done, std::chrono::milliseconds bound) {
  if (done.WaitFor(kQuiet)) return true;
  ++longWaits;
  while (!whileWaiting.empty() && !Leaving(owner)) {
    const auto message = std::move(whileWaiting.front());
    whileWaiting.pop_front();
    message();
  }
  if (Leaving(owner)) return done.Raised();
  return done.WaitFor(this->bound.value_or(bound));
}

SimFiles::File& SimFiles::Add(const std::string& path, std::string bytes) {
  File& file = files[path];
  file.bytes = std::move(bytes);
  return file;
}

}  // namespace quilo::sim
