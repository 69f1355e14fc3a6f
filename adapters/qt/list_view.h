// ListView, the playlist view on a QTreeView.
#pragma once

#include <QTreeView>
#include <memory>

#include "adapters/qt/entry_model.h"
#include "platform/ports/list_control.h"

namespace quilo::qt {

// The playlist view: one selected row at most, whole rows, no sorting, no editing. It reports
// clicks, double clicks, the end of a column-border drag and pop-up requests as signals; the
// main window turns them into the handler's calls.
class ListView final : public QTreeView, public ListControl {
  Q_OBJECT

 public:
  explicit ListView(QWidget* parent = nullptr);

  const EntryModel& model() const { return model_; }

  int GetItemCount() const override { return model_.store().Count(); }
  std::unique_ptr<EntryBatch> NewBatch() const override {
    return std::make_unique<EntryStore::Batch>(model_.store());
  }
  void AppendBatch(std::unique_ptr<EntryBatch> batch) override {
    model_.AppendBatch(std::move(static_cast<EntryStore::Batch&>(*batch)));
  }
  void InsertItem(int pos, std::string_view text) override { model_.InsertRow(pos, text); }
  void DeleteItem(int pos) override { model_.RemoveRow(pos); }
  void DeleteAllItems() override { model_.Clear(); }
  std::string_view GetItemText(int pos, int column) const override;
  void SetItemText(int pos, int column, std::string_view text) override;
  bool ContainsItemText(std::string_view text) const override;
  int GetNextSelectedItem(int start) const override;
  void SetItemState(int pos, const ListItemState& state) override;
  void InsertColumn(int column, const std::string& heading, int width) override;
  int GetColumnWidth(int column) const override;
  void SetColumnWidth(int column, int width) override;
  void SetWindowPos(int x, int y, int cx, int cy) override { setGeometry(x, y, cx, cy); }

 signals:
  void ListClicked();
  void ListDoubleClicked();
  void HeaderEndTrack();
  // A pop-up menu is asked for at this screen point, by the mouse or the keyboard.
  void ContextMenuRequested(QPoint globalPos);

 protected:
  void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  EntryModel model_;
  bool headerPressed_ = false;
  bool headerResized_ = false;
  bool endsDoubleClick_ = false;
};

}  // namespace quilo::qt
