// The ListControl port: the playlist view, its rows, cells, selection and columns.
#pragma once

#include <string>
#include <string_view>

namespace quilo {

enum ItemStateBits : unsigned { LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2 };

// An item-state change handed to the list: the bits of stateMask take their values from state.
struct ListItemState {
  unsigned state = 0;
  unsigned stateMask = 0;
};

// The playlist's list view, single selection, three text columns. Its rows are the only store
// of the playlist's entries; every cell holds bytes exactly as they were given.
class ListControl {
 public:
  virtual ~ListControl() = default;

  virtual int GetItemCount() const = 0;
  // Inserts a row with text in column 0 before position pos (at the end when pos is the count
  // or beyond). Rows after it move down; the selection stays on the rows it was on.
  virtual void InsertItem(int pos, std::string_view text) = 0;
  // Deletes the row at pos; a position naming no row changes nothing.
  virtual void DeleteItem(int pos) = 0;
  virtual void DeleteAllItems() = 0;
  // The cell's bytes; empty for a cell never written or a position naming no row.
  virtual const std::string& GetItemText(int pos, int column) const = 0;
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
