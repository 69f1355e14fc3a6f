#include "platform/entry_store.h"

#include <algorithm>

namespace quilo {
namespace {

const std::string kEmpty;

}  // namespace

const std::string* EntryStore::Intern(std::string_view path) {
  auto it = paths_.find(path);
  if (it == paths_.end()) it = paths_.emplace(std::string(path), 0).first;
  ++it->second;
  return &it->first;
}

void EntryStore::Release(const std::string* path) {
  auto it = paths_.find(*path);
  if (--it->second == 0) paths_.erase(it);
}

void EntryStore::Insert(int pos, std::string_view path) {
  pos = std::clamp(pos, 0, Count());
  const std::string* interned = Intern(path);
  rows_.insert(rows_.begin() + pos, Row{interned, nullptr});
}

void EntryStore::Remove(int pos) {
  if (pos < 0 || pos >= Count()) return;
  Release(rows_[pos].path);
  rows_.erase(rows_.begin() + pos);
}

void EntryStore::Clear() {
  rows_.clear();
  paths_.clear();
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
    const std::string* interned = Intern(text);
    Release(row.path);
    row.path = interned;
    return;
  }
  if (!row.details) row.details = std::make_unique<Details>();
  (column == 1 ? row.details->time : row.details->bitRate) = text;
}

}  // namespace quilo
