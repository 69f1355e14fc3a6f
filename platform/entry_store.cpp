#include "platform/entry_store.h"

#include <algorithm>

namespace quilo {
namespace {

const std::string kEmpty;

}  // namespace

void EntryStore::Insert(int pos, std::string_view path) {
  pos = std::clamp(pos, 0, Count());
  auto text = std::make_unique<const std::string>(path);
  if (indexed_) index_.insert(*text);
  rows_.insert(rows_.begin() + pos, Row{std::move(text), nullptr});
}

// Drops the index entry that views this very string, not just an equal one.
void EntryStore::Unindex(const std::string& path) {
  if (!indexed_) return;
  auto [first, last] = index_.equal_range(std::string_view(path));
  const auto it = std::find_if(first, last, [&](std::string_view v) { return v.data() == path.data(); });
  if (it != last) index_.erase(it);
}

void EntryStore::Remove(int pos) {
  if (pos < 0 || pos >= Count()) return;
  Unindex(*rows_[pos].path);
  rows_.erase(rows_.begin() + pos);
}

void EntryStore::Clear() {
  rows_.clear();
  index_.clear();
  indexed_ = false;
}

bool EntryStore::Contains(std::string_view path) const {
  if (!indexed_) {
    index_.reserve(rows_.size());
    for (const Row& row : rows_) index_.insert(*row.path);
    indexed_ = true;
  }
  return index_.find(path) != index_.end();
}

const std::string& EntryStore::Text(int pos, int column) const {
  if (pos < 0 || pos >= Count()) return kEmpty;
  const Row& row = rows_[pos];
  if (column == 0) return *row.path;
  if (!row.details) return kEmpty;
  if (column == 1) return row.details->time;
  if (column == 2) return row.details->bitRate;
  return kEmpty;
}

void EntryStore::SetText(int pos, int column, std::string_view text) {
  if (pos < 0 || pos >= Count() || column < 0 || column >= kColumns) return;
  Row& row = rows_[pos];
  if (column == 0) {
    Unindex(*row.path);
    row.path = std::make_unique<const std::string>(text);
    if (indexed_) index_.insert(*row.path);
    return;
  }
  if (!row.details) row.details = std::make_unique<Details>();
  (column == 1 ? row.details->time : row.details->bitRate) = text;
}

}  // namespace quilo
