// EntryStore: rows of three cells, and the path index built at the first duplicate test.
#include "platform/store/entry_store.h"

#include <algorithm>

namespace quilo {
namespace {

// Below this many discarded bytes the arena is never copied.
constexpr std::size_t kCompactFrom = std::size_t{1} << 20;

}  // namespace

void EntryStore::Insert(int pos, std::string_view path) {
  pos = std::clamp(pos, 0, Count());
  const TextArena::Handle text = paths_.Add(path);
  if (indexed_) index_.Add(text);
  rows_.insert(rows_.begin() + pos, text);
  if (!details_.empty()) details_.insert(details_.begin() + pos, nullptr);
}

void EntryStore::Remove(int pos) {
  if (pos < 0 || pos >= Count()) return;
  const TextArena::Handle text = rows_[pos];
  if (indexed_) index_.Remove(text);
  rows_.erase(rows_.begin() + pos);
  if (!details_.empty()) details_.erase(details_.begin() + pos);
  Discard(text);
}

void EntryStore::Clear() {
  rows_.clear();
  details_.clear();
  paths_.Clear();
  discarded_ = 0;
  index_.Clear();
  indexed_ = false;
}

bool EntryStore::Contains(std::string_view path) const {
  if (!indexed_) {
    index_.AddAll(rows_);
    indexed_ = true;
  }
  return index_.Contains(path);
}

std::string_view EntryStore::Text(int pos, int column) const {
  if (pos < 0 || pos >= Count()) return {};
  if (column == 0) return TextArena::View(rows_[pos]);
  if (details_.empty() || !details_[pos]) return {};
  if (column == 1) return details_[pos]->time;
  if (column == 2) return details_[pos]->bitRate;
  return {};
}

void EntryStore::SetText(int pos, int column, std::string_view text) {
  if (pos < 0 || pos >= Count() || column < 0 || column >= kColumns) return;
  if (column == 0) {
    const TextArena::Handle old = rows_[pos];
    if (indexed_) index_.Remove(old);
    rows_[pos] = paths_.Add(text);
    if (indexed_) index_.Add(rows_[pos]);
    Discard(old);
    return;
  }
  if (details_.empty()) details_.resize(rows_.size());
  auto& details = details_[pos];
  if (!details) details = std::make_unique<Details>();
  (column == 1 ? details->time : details->bitRate) = text;
}

void EntryStore::Discard(TextArena::Handle path) {
  const std::string_view text = TextArena::View(path);
  discarded_ += static_cast<std::size_t>(text.data() + text.size() - path);
  if (discarded_ < kCompactFrom || discarded_ * 2 < paths_.Size()) return;
  TextArena live;
  for (TextArena::Handle& row : rows_) row = live.Add(TextArena::View(row));
  paths_ = std::move(live);
  discarded_ = 0;
  // The handles have all changed: the index is built again when a test next asks.
  index_.Clear();
  indexed_ = false;
}

}  // namespace quilo
