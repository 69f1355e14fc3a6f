// The floor for the player's start-up: the least a Qt Widgets program showing the player's window
// does. A menu bar with the player's menus above a tree view with its three column headings, every
// text the player's own (Japanese, so a CJK face is loaded as in the player), Qt's default font,
// no icon, no settings, no tray, no single-instance guard.
#include <QAbstractTableModel>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTreeView>

#include "res/dialogs.h"
#include "res/menu.h"

namespace {

class HeadingsModel final : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  int rowCount(const QModelIndex& = {}) const override { return 0; }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : 3;
  }
  QVariant data(const QModelIndex&, int) const override { return {}; }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    const char* const headings[] = {quilo::dialog::kColumnFileName, quilo::dialog::kColumnTime,
                                    quilo::dialog::kColumnBitRate};
    return QString::fromUtf8(headings[section]);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QString::fromUtf8(quilo::dialog::kMainCaption));
  QMenuBar* bar = window.menuBar();
  bar->setNativeMenuBar(false);
  for (const quilo::MenuPopup& popup : quilo::kMainMenu) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(popup.title));
    for (const unsigned id : popup.items) {
      if (id != quilo::ID_SEPARATOR) {
        menu->addAction(QString::fromUtf8(quilo::FindCommand(quilo::kCommands, id)->barText));
      } else {
        menu->addSeparator();
      }
    }
  }
  HeadingsModel model;
  auto* view = new QTreeView(&window);
  view->setRootIsDecorated(false);
  view->setUniformRowHeights(true);
  view->setModel(&model);
  window.setCentralWidget(view);
  window.resize(480, 360);
  window.show();
  return app.exec();
}
