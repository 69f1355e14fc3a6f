// The scripted list view: rows, columns, selection and focus.
#include "adapters/sim/sim_list.h"

#include <algorithm>

namespace quilo::sim {

void SimList::InsertItem(int pos, std::string_view text) {
  pos = std::clamp(pos, 0, GetItemCount());
  store_.Insert(pos, text);
  states_.insert(states_.begin() + pos, 0);
}

void SimList::AppendBatch(std::unique_ptr<EntryBatch> batch) {
  store_.Append(std::move(static_cast<EntryStore::Batch&>(*batch)));
  states_.resize(store_.Count(), 0);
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

}  // namespace quilo::sim
