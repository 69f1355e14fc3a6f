// SimList: the scripted list view, its rows, columns and selection.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ports/list_control.h"
#include "platform/ports/window.h"
#include "platform/store/entry_store.h"

namespace quilo::sim {

class SimList final : public ListControl {
 public:
  int GetItemCount() const override { return store_.Count(); }
  std::unique_ptr<EntryBatch> NewBatch() const override {
    return std::make_unique<EntryStore::Batch>(store_);
  }
  void AppendBatch(std::unique_ptr<EntryBatch> batch) override;
  void InsertItem(int pos, std::string_view text) override;
  void DeleteItem(int pos) override;
  void DeleteAllItems() override;
  std::string_view GetItemText(int pos, int column) const override;
  void SetItemText(int pos, int column, std::string_view text) override;
  bool ContainsItemText(std::string_view text) const override { return store_.Contains(text); }
  int GetNextSelectedItem(int start) const override;
  void SetItemState(int pos, const ListItemState& state) override;
  void InsertColumn(int column, const std::string& heading, int width) override;
  int GetColumnWidth(int column) const override { return columns.at(column).width; }
  void SetColumnWidth(int column, int width) override { columns.at(column).width = width; }
  void SetWindowPos(int x, int y, int cx, int cy) override { placement = {x, y, x + cx, y + cy}; }

  struct Column {
    std::string heading;
    int width;
  };
  std::vector<Column> columns;
  Rect placement;

  // Test helpers: the column-0 texts in order, the focused row, a click on a row.
  std::vector<std::string> Paths() const;
  int Focused() const;
  void Select(int pos);

 private:
  void ApplyState(int pos, const ListItemState& state);

  EntryStore store_;
  std::vector<unsigned> states_;
};

}  // namespace quilo::sim
