// The floor for the player's start-up: the least a Qt Widgets program with the same look of
// window does (a menu bar of four menus above a 3-column tree view over a tiny model).
#include <QAbstractTableModel>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTreeView>

namespace {

class TinyModel final : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : 3;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return QStringLiteral("row %1 column %2").arg(index.row()).arg(index.column());
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return QStringLiteral("Column %1").arg(section);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("minimal window"));
  QMenuBar* bar = window.menuBar();
  bar->setNativeMenuBar(false);
  for (const char* title : {"&List", "&Edit", "&Play", "&Help"}) {
    QMenu* menu = bar->addMenu(QString::fromLatin1(title));
    menu->addAction(QStringLiteral("Item"));
  }
  TinyModel model;
  auto* view = new QTreeView(&window);
  view->setRootIsDecorated(false);
  view->setUniformRowHeights(true);
  view->setModel(&model);
  window.setCentralWidget(view);
  window.resize(480, 360);
  window.show();
  return app.exec();
}
