// The main window's menu bar and keys, built from the command table, and its MenuBar port.
#include <QMenuBar>
#include <QShortcut>

#include "adapters/qt/main_window.h"
#include "adapters/qt/run_state.h"
#include "res/menu.h"

namespace quilo::qt {

void MainWindow::BuildMenuBar() {
  QMenuBar* bar = menuBar();
  // In the window, whatever the desktop offers: the client area's size depends on it.
  bar->setNativeMenuBar(false);
  for (const MenuPopup& popup : kMainMenu) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(popup.title));
    for (const unsigned id : popup.items) {
      if (id == ID_SEPARATOR) {
        menu->addSeparator();
        continue;
      }
      // The text after "\t" shows as the shortcut label; BindAccelerators binds the key.
      QAction* entry = menu->addAction(QString::fromUtf8(FindCommand(kCommands, id)->barText));
      connect(entry, &QAction::triggered, this, [this, entry, id](bool checked) {
        // The player marks its items itself: undo the mark Qt moved on the click.
        if (entry->isCheckable()) entry->setChecked(!checked);
        Deliver([id](WindowHandler& h) { h.OnCommand(id); });
      });
      actions_[id] = entry;
    }
  }
}

// Active while the window is the active one, the list included: never in a box or dialog (their
// own windows), nor while a handler waits in one of its menus.
void MainWindow::BindAccelerators() {
  for (const Command& command : kCommands) {
    const Accelerator& accelerator = command.key;
    if (accelerator.key == 0) continue;
    const int key =
        accelerator.key == VK_DELETE ? Qt::Key_Delete : static_cast<int>(accelerator.key);
    const QKeyCombination combination(
        accelerator.flags & FCONTROL ? Qt::ControlModifier : Qt::NoModifier, Qt::Key(key));
    auto* shortcut = new QShortcut(QKeySequence(combination), this);
    const unsigned id = command.id;
    connect(shortcut, &QShortcut::activated, this, [this, id] {
      if (HandlerRunning()) return;
      Deliver([id](WindowHandler& h) { h.OnAccelerator(id); });
    });
  }
}

QAction* MainWindow::action(unsigned id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::EnableItem(unsigned id, bool enabled) {
  if (QAction* entry = action(id)) entry->setEnabled(enabled);
}

void MainWindow::CheckItem(unsigned id, bool checked) {
  if (QAction* entry = action(id)) {
    entry->setCheckable(true);
    entry->setChecked(checked);
  }
}

}  // namespace quilo::qt
