// Owned-dialog frames, and the guard that keeps a modal dialog from staying minimised.
#include "adapters/qt/owned_dialog.h"

#include <QEvent>
#include <QWidget>

namespace quilo::qt {
namespace {

class StaysRestored final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange) {
      auto* dialog = static_cast<QWidget*>(watched);
      if (dialog->isMinimized())
        dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
    }
    return false;
  }
};

}  // namespace

void FrameAsOwnedDialog(QWidget& dialog) {
  // Without the customize hint a window manager may add buttons of its own choosing.
  dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
  dialog.installEventFilter(new StaysRestored(&dialog));
}

}  // namespace quilo::qt
