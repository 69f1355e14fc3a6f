// EntryModel: the entry store shown as a table, cells decoded only for display.
#include "adapters/qt/entry_model.h"

#include <algorithm>

namespace quilo::qt {
namespace {

// The start of text that the view shows, cut before a UTF-8 sequence that would not fit whole.
QString Shown(std::string_view text) {
  std::size_t size = text.size();
  if (size > EntryModel::kShownBytes) {
    size = EntryModel::kShownBytes;
    for (int back = 0; back < 3 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80;
         ++back) {
      --size;
    }
  }
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(size));
}

}  // namespace

void EntryModel::InsertRow(int pos, std::string_view text) {
  pos = std::clamp(pos, 0, store_.Count());
  beginInsertRows({}, pos, pos);
  store_.Insert(pos, text);
  endInsertRows();
}

void EntryModel::AppendBatch(EntryStore::Batch&& batch) {
  if (batch.Count() == 0) return;
  const int first = store_.Count();
  beginInsertRows({}, first, first + batch.Count() - 1);
  store_.Append(std::move(batch));
  endInsertRows();
}

void EntryModel::RemoveRow(int pos) {
  if (pos < 0 || pos >= store_.Count()) return;
  beginRemoveRows({}, pos, pos);
  store_.Remove(pos);
  endRemoveRows();
}

void EntryModel::Clear() {
  beginResetModel();
  store_.Clear();
  endResetModel();
}

void EntryModel::SetText(int pos, int column, std::string_view text) {
  if (pos < 0 || pos >= store_.Count() || column < 0 || column >= EntryStore::kColumns) return;
  store_.SetText(pos, column, text);
  if (column < columnCount()) {
    const QModelIndex cell = index(pos, column);
    emit dataChanged(cell, cell, {Qt::DisplayRole, kRawBytesRole});
  }
}

void EntryModel::InsertColumn(int column, const QString& heading) {
  // Column n shows each row's cell n, so there are never more columns than cells.
  if (headings_.size() >= EntryStore::kColumns) return;
  column = std::clamp(column, 0, static_cast<int>(headings_.size()));
  beginInsertColumns({}, column, column);
  headings_.insert(column, heading);
  endInsertColumns();
}

int EntryModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : store_.Count();
}

int EntryModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QVariant EntryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return Shown(store_.Text(index.row(), index.column()));
    case kRawBytesRole: {
      const std::string_view text = store_.Text(index.row(), index.column());
      return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant EntryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= headings_.size()) return {};
  if (role == Qt::DisplayRole) return headings_.at(section);
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags EntryModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace quilo::qt
