// EntryStore: rows of three cells, and the path index built at the first duplicate test.
#include "platform/store/entry_store.h"

#include <algorithm>

namespace quilo {
namespace {

const std::string kEmpty;

}  // namespace

void EntryStore::Insert(int pos, std::string_view path) {
  pos = std::clamp(pos, 0, Count());
  auto text = std::make_unique<const std::string>(path);
  if (indexed_) index_.Add(*text);
  rows_.insert(rows_.begin() + pos, Row{std::move(text), nullptr});
}

void EntryStore::Remove(int pos) {
  if (pos < 0 || pos >= Count()) return;
  if (indexed_) index_.Remove(*rows_[pos].path);
  rows_.erase(rows_.begin() + pos);
}

void EntryStore::Clear() {
  rows_.clear();
  index_.Clear();
  indexed_ = false;
}

bool EntryStore::Contains(std::string_view path) const {
  if (!indexed_) {
    for (const Row& row : rows_) index_.Add(*row.path);
    indexed_ = true;
  }
  return index_.Contains(path);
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
    if (indexed_) index_.Remove(*row.path);
    row.path = std::make_unique<const std::string>(text);
    if (indexed_) index_.Add(*row.path);
    return;
  }
  if (!row.details) row.details = std::make_unique<Details>();
  (column == 1 ? row.details->time : row.details->bitRate) = text;
}

}  // namespace quilo
