// QtDesktop: every desktop port, wired around one main window.
#include "adapters/qt/desktop.h"

#include <QApplication>

namespace quilo::qt {

QtDesktop::QtDesktop() {
  // The player ends the program itself, with EndDialog or PostQuit, even with no window shown.
  QApplication::setQuitOnLastWindowClosed(false);
  window_.Attach(boxes_);
}

}  // namespace quilo::qt
