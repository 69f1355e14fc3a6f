// The ListControl port: the playlist view, its rows, cells, selection and columns.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quilo {

enum ItemStateBits : unsigned { LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2 };

// An item-state change handed to the list: the bits of stateMask take their values from state.
struct ListItemState {
  unsigned state = 0;
  unsigned stateMask = 0;
};

// Rows for the end of a list, made by the list and filled away from the window's thread (a
// playlist read on a worker), then added in one step (ListControl::AppendBatch).
class EntryBatch {
 public:
  virtual ~EntryBatch() = default;
  // Adds a row with text in column 0. Reads nothing of the list.
  virtual void Add(std::string_view text) = 0;
  // Makes the rows ready to join the list as they are, its duplicate test included.
  virtual void Prepare() = 0;
  // Keeps only the rows that inserting them one by one without duplicates would add: none that
  // is empty, that the list holds or that an earlier row of the batch holds; then makes them
  // ready as Prepare does. Whether a row is left.
  virtual bool PrepareUnique() = 0;
  virtual int Count() const = 0;
};

// The playlist's list view, single selection, three text columns. Its rows are the only store
// of the playlist's entries; every cell holds bytes exactly as they were given.
class ListControl {
 public:
  virtual ~ListControl() = default;

  virtual int GetItemCount() const = 0;
  // An empty batch for the end of this list. Its Prepare and PrepareUnique read the list, which
  // must not change until they have returned; nothing else of it touches the list, which it
  // may outlive.
  virtual std::unique_ptr<EntryBatch> NewBatch() const = 0;
  // Appends the rows of a prepared batch that this list made, as InsertItem at the end would
  // one by one, at the cost of one insertion.
  virtual void AppendBatch(std::unique_ptr<EntryBatch> batch) = 0;
  // Inserts a row with text in column 0 before position pos (at the end when pos is the count
  // or beyond). Rows after it move down; the selection stays on the rows it was on.
  virtual void InsertItem(int pos, std::string_view text) = 0;
  // Deletes the row at pos; a position naming no row changes nothing.
  virtual void DeleteItem(int pos) = 0;
  virtual void DeleteAllItems() = 0;
  // The cell's bytes; empty for a cell never written or a position naming no row. Valid until
  // the list next changes.
  virtual std::string_view GetItemText(int pos, int column) const = 0;
  virtual void SetItemText(int pos, int column, std::string_view text) = 0;
  // Whether some row's column 0 equals text byte for byte. Costs no scan of the rows.
  virtual bool ContainsItemText(std::string_view text) const = 0;

  // The first selected row after position start (-1: from the first row), or -1.
  virtual int GetNextSelectedItem(int start) const = 0;
  // Applies the state to the row at pos, or to every row when pos is -1. A position naming no
  // row changes nothing. Selecting a row deselects every other one.
  virtual void SetItemState(int pos, const ListItemState& state) = 0;

  // Adds a left-aligned column showing each row's cell of the same index.
  virtual void InsertColumn(int column, const std::string& heading, int width) = 0;
  // Widths in pixels, as the header has them now.
  virtual int GetColumnWidth(int column) const = 0;
  virtual void SetColumnWidth(int column, int width) = 0;
  // Places the list in the window's client area.
  virtual void SetWindowPos(int x, int y, int cx, int cy) = 0;
};

}  // namespace quilo
