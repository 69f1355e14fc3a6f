// EntryModel, the Qt table model over the playlist's entry store.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include "platform/store/entry_store.h"

namespace quilo::qt {

// The playlist rows for the view. The store keeps each cell's bytes as given; they are decoded
// as UTF-8 only to be shown, at most kShownBytes of them, and kRawBytesRole hands them back
// whole and untouched. A batch of rows reaches the views as one insertion.
class EntryModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kRawBytesRole = Qt::UserRole + 1;
  // What a cell shows of its text: a line far longer than any column is shown by its start,
  // and laying it out must not hold the window up.
  static constexpr qsizetype kShownBytes = 4096;

  using QAbstractTableModel::QAbstractTableModel;

  const EntryStore& store() const { return store_; }

  void InsertRow(int pos, std::string_view text);
  void RemoveRow(int pos);
  void Clear();
  void SetText(int pos, int column, std::string_view text);
  void InsertColumn(int column, const QString& heading);
  void AppendBatch(EntryStore::Batch&& batch);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  EntryStore store_;
  QStringList headings_;
};

}  // namespace quilo::qt
