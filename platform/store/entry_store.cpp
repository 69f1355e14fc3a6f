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

void EntryStore::Batch::Prepare() {
  index_.AddAll(list_.rows_);
  index_.AddAll(rows_);
  indexesList_ = true;
}

bool EntryStore::Batch::PrepareUnique() {
  // An indexed list is asked through its own index. Otherwise, or when many rows are kept, one
  // index of the list and the rows is built here, away from the window, to take the list's
  // place; else the rows kept join the list's index as they are appended.
  indexesList_ = !list_.indexed_;
  if (indexesList_) index_.AddAll(list_.rows_);
  std::vector<bool> keep(rows_.size());
  std::size_t kept = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const std::string_view text = TextArena::View(rows_[i]);
    if (text.empty() || index_.Contains(text) || (!indexesList_ && list_.index_.Contains(text))) {
      continue;
    }
    index_.Add(rows_[i]);
    keep[i] = true;
    ++kept;
  }
  if (!indexesList_ && kept * 8 >= list_.rows_.size()) {
    index_.AddAll(list_.rows_);
    indexesList_ = true;
  }
  Keep(keep);
  return kept > 0;
}

void EntryStore::Batch::Keep(const std::vector<bool>& keep) {
  std::size_t keptBytes = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const std::string_view text = TextArena::View(rows_[i]);
    const auto bytes = static_cast<std::size_t>(text.data() + text.size() - rows_[i]);
    if (keep[i]) {
      keptBytes += bytes;
      rows_[count++] = rows_[i];
    } else {
      discarded_ += bytes;
    }
  }
  rows_.resize(count);
  if (discarded_ <= keptBytes) return;
  // The handles change with the copy: the index is built again over the new ones.
  TextArena kept;
  for (TextArena::Handle& row : rows_) row = kept.Add(TextArena::View(row));
  paths_ = std::move(kept);
  discarded_ = 0;
  index_.Clear();
  if (indexesList_) index_.AddAll(list_.rows_);
  index_.AddAll(rows_);
}

void EntryStore::Append(Batch&& batch) {
  if (batch.indexesList_) {
    index_ = std::move(batch.index_);
    indexed_ = true;
  } else if (indexed_) {
    index_.AddAll(batch.rows_);
  }
  paths_.Adopt(std::move(batch.paths_));
  discarded_ += batch.discarded_;
  if (rows_.empty()) {
    rows_.swap(batch.rows_);
  } else {
    rows_.insert(rows_.end(), batch.rows_.begin(), batch.rows_.end());
  }
  if (!details_.empty()) details_.resize(rows_.size());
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
