#include "platform/sim/sim_platform.h"

#include <algorithm>
#include <cstring>

#include "platform/file_error.h"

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

void SimWindow::SendClose() {
  ++closeRequests;
  if (onClose) onClose();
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

const std::string& SimList::GetItemText(int pos, int column) const {
  return store_.Text(pos, column);
}

void SimList::SetItemText(int pos, int column, std::string_view text) {
  store_.SetText(pos, column, text);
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
  for (int p = 0; p < GetItemCount(); ++p) paths.push_back(store_.Text(p, 0));
  return paths;
}

int SimList::Focused() const {
  const auto it = std::find_if(states_.begin(), states_.end(),
                               [](unsigned s) { return (s & LVIS_FOCUSED) != 0; });
  return it == states_.end() ? -1 : static_cast<int>(it - states_.begin());
}

void SimList::Select(int pos) {
  SetItemState(pos, {LVIF_STATE, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED});
}

int SimBoxes::Show(const std::string& text, const std::string& caption, unsigned style) {
  shown.push_back({text, caption, style});
  if (replies.empty()) {
    switch (style & 0xF) {
      case MB_YESNO:
        return IDNO;
      case MB_YESNOCANCEL:
        return IDCANCEL;
      default:
        return IDOK;
    }
  }
  BoxReply reply = std::move(replies.front());
  replies.pop_front();
  if (reply.whileOpen) reply.whileOpen();
  return reply.answer;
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

int SimDevice::Open(const std::string& path) {
  log.push_back("open " + path);
  return openResult;
}

int SimDevice::Play() {
  log.push_back("play");
  return playResult;
}

namespace {

class SimBinaryFile final : public BinaryFile {
 public:
  SimBinaryFile(const SimFiles::File& file, std::string path) : file_(file), path_(std::move(path)) {}

  std::size_t Read(void* buffer, std::size_t size) override {
    const std::uint64_t end = position_ + size;
    if (file_.failReadAt && *file_.failReadAt >= position_ && *file_.failReadAt < end) {
      throw FileError(path_, EIO);
    }
    const std::size_t available =
        position_ >= file_.bytes.size() ? 0 : std::min<std::uint64_t>(size, file_.bytes.size() - position_);
    std::memcpy(buffer, file_.bytes.data() + position_, available);
    position_ += size;
    return available;
  }
  void Skip(std::uint64_t offset) override { position_ += offset; }
  void SeekTo(std::uint64_t offset) override { position_ = offset; }

 private:
  const SimFiles::File& file_;
  std::string path_;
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
  return std::make_unique<SimBinaryFile>(it->second, path);
}

SimFiles::File& SimFiles::Add(const std::string& path, std::string bytes) {
  File& file = files[path];
  file.bytes = std::move(bytes);
  return file;
}

}  // namespace quilo::sim
