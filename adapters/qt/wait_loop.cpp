// WaitLoop: an event loop that runs until the work is done, the bound has passed or the run ends.
#include "adapters/qt/wait_loop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "adapters/qt/main_window.h"
#include "adapters/qt/run_state.h"

namespace quilo::qt {
namespace {

// Holds off the user's input to the window for as long as it is installed; Esc gives the wait up.
class InputHold final : public QObject {
 public:
  InputHold(MainWindow& window, QTimer& escape) : window_(window), escape_(escape) {
    qApp->installEventFilter(this);
  }
  ~InputHold() override { qApp->removeEventFilter(this); }
  InputHold(const InputHold&) = delete;
  InputHold& operator=(const InputHold&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
      case QEvent::Close:
        break;
      default:
        return false;
    }
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &window_) return false;
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      SetGivingUp(true);
      escape_.start();
    }
    // Ignored, or a close would be taken as accepted.
    event->ignore();
    return true;
  }

 private:
  MainWindow& window_;
  QTimer& escape_;
};

}  // namespace

WaitLoop::WaitLoop(MainWindow& window) : window_(window) {
  escape_.setInterval(10);
  QObject::connect(&escape_, &QTimer::timeout, &window_, [this] {
    if (HandlerRunning()) return;
    escape_.stop();
    SetGivingUp(false);
    if (QuitRequested()) return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window_, &press);
  });
}

bool WaitLoop::Wait(Completion& done, std::chrono::milliseconds bound) {
  if (done.WaitFor(kQuiet)) return true;
  if (BoxesRefused()) return done.Raised();
  const InputHold hold(window_, escape_);
  // The bound counts from the work's last sign of progress.
  QElapsedTimer waited;
  waited.start();
  std::uint64_t progress = done.Progress();
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done.Progress() != progress) {
      progress = done.Progress();
      waited.restart();
    }
    if (done.Raised() || BoxesRefused() || waited.elapsed() >= bound.count()) loop.quit();
  });
  poll.start();
  loop.exec();
  return done.Raised();
}

bool WaitLoop::WaitToFinish(Completion& done, std::chrono::milliseconds bound) {
  // Leaving, nobody answers the window any more: the work is simply awaited.
  if (QuitRequested() || SessionEnding()) return done.WaitWhileProgressing(bound);
  return Wait(done, bound);
}

}  // namespace quilo::qt
