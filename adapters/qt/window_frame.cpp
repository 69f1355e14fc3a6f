// The main window's frame as the desktop reports it, and minimising without the window manager.
#include <QWindow>
#include <algorithm>
#include <utility>

#include "adapters/qt/desktop_frame.h"
#include "adapters/qt/main_window.h"
#include "adapters/qt/run_state.h"

namespace quilo::qt {

// The handler hears of the minimise before the desktop does. One that hides its minimised window
// (into the tray) hides it directly: the window manager is never asked to minimise it, so no
// request of that kind can arrive after the hide and minimise the window again at its next show.
// A window that is to be seen minimised is minimised by the window manager afterwards.
void MainWindow::Minimize() {
  maximizeWhenFramed_ = false;
  if (!IsIconic()) {
    const int hides = hides_;
    overrideWindowState(windowState() | Qt::WindowMinimized);  // reported through changeEvent
    if (hides_ != hides || QuitRequested() || endResult_) return;
    if (isVisible()) {
      windowHandle()->setWindowStates(windowState() & ~Qt::WindowActive);
      return;
    }
  }
  if (!isVisible()) ShowMinimizedSoon();
}

// A hidden, minimised window to be shown is shown minimised once the handler has returned, and only
// if no later command of the same handler has shown it otherwise (the tray's toggle asks for a
// minimised show before the normal one): a window mapped minimised and restored at once is
// minimised again by some window managers when their answer to the first request comes late.
void MainWindow::ShowMinimizedSoon() {
  if (minimizedShowPending_) return;
  minimizedShowPending_ = true;
  QTimer::singleShot(0, this, [this] {
    if (!std::exchange(minimizedShowPending_, false)) return;
    if (!IsIconic() || isVisible() || QuitRequested() || endResult_) return;
    create();
    windowHandle()->setWindowStates(windowState() & ~Qt::WindowActive);
    show();
  });
}

void MainWindow::Maximize() {
  maximizeWhenFramed_ = false;
  showMaximized();
}

QMargins MainWindow::FrameMargins() const {
  // Qt knows the frame only while the window is mapped; hidden, it keeps the last one seen.
  if (const QWindow* window = windowHandle(); window && isVisible() && !IsIconic()) {
    const QMargins margins = window->frameMargins();
    if (!margins.isNull()) knownMargins_ = margins;
  }
  return knownMargins_;
}

void MainWindow::PlaceWantedFrame() {
  if (!wantedFrame_ || windowState() != Qt::WindowNoState) return;
  const QMargins margins = FrameMargins();
  if (margins.isNull()) {
    // Placed where it was asked to be and framed by no one: its own frame is the real one from
    // now on, and follows the user's moves.
    const QWindow* window = windowHandle();
    if (!window || !window->isExposed() || FramedByDesktop(*window)) return;
    wantedFrame_.reset();
    ReportMove();
    ReportSize();
    if (maximizeWhenFramed_) Maximize();
    return;
  }
  const QRect frame = *wantedFrame_;
  wantedFrame_.reset();
  move(frame.topLeft());
  resize(std::max(0, frame.width() - margins.left() - margins.right()),
         std::max(0, frame.height() - margins.top() - margins.bottom()));
  ReportSize();
  if (maximizeWhenFramed_) Maximize();
}

void MainWindow::WatchForFrame() {
  if (!wantedFrame_ || !isVisible()) return;
  frameWatchTicks_ = 0;
  frameWatch_.start();
}

Rect MainWindow::GetWindowRect() const {
  const QRect frame = wantedFrame_ ? *wantedFrame_ : geometry().marginsAdded(FrameMargins());
  return {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
}

}  // namespace quilo::qt
