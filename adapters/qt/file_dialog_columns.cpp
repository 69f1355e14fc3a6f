// The file dialog's detail columns: a proxy giving sizes and dates in the default locale, and
// the column widths fitted to the cells once a folder has been read.
#include "adapters/qt/file_dialog_columns.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>
#include <algorithm>

namespace quilo::qt {
namespace {

// QFileSystemModel's columns.
constexpr int kNameColumn = 0;
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

class LocaleColumns final : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    QVariant shown = QIdentityProxyModel::data(index, role);
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // An empty cell stays empty: a folder's size, or the date of an entry not yet read.
    if (role != Qt::DisplayRole || !files || shown.toString().isEmpty()) return shown;
    const QModelIndex source = mapToSource(index);
    if (index.column() == kSizeColumn) return QLocale().formattedDataSize(files->size(source));
    if (index.column() == kDateColumn) {
      return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    }
    return shown;
  }
};

void FitColumns(QTreeView& tree) {
  QHeaderView& header = *tree.header();
  const QAbstractItemView& view = tree;  // where the cells' width is public
  int used = 0;
  for (int column = 0; column < header.count(); ++column) {
    if (header.isSectionHidden(column)) continue;
    const int wanted = std::max(view.sizeHintForColumn(column), header.sectionSizeHint(column));
    if (wanted > header.sectionSize(column)) header.resizeSection(column, wanted);
    used += header.sectionSize(column);
  }
  const int spare = tree.viewport()->width() - used;
  if (spare > 0) header.resizeSection(kNameColumn, header.sectionSize(kNameColumn) + spare);
}

}  // namespace

void FitDetailColumns(QFileDialog& dialog) {
  auto* proxy = new LocaleColumns(&dialog);
  dialog.setProxyModel(proxy);
  auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!files || !view) return;
  QObject::connect(files, &QFileSystemModel::directoryLoaded, view, [view] { FitColumns(*view); });
}

}  // namespace quilo::qt
