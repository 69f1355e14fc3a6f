// MainWindow: show states, placement, timers and the run of the player's window.
#include "adapters/qt/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "adapters/qt/dialog_units.h"
#include "adapters/qt/look.h"
#include "adapters/qt/run_state.h"
#include "res/dialogs.h"
#include "res/ids.h"

namespace quilo::qt {

MainWindow::MainWindow() : central_(new QWidget(this)), list_(new ListView(central_)) {
  setCentralWidget(central_);
  // No layout: the player places the list on every OnSize.
  central_->installEventFilter(this);
  BuildMenuBar();
  BindAccelerators();
  // Never so small that a menu title would be out of reach, nor lower than the menu bar, the
  // headings, one row and a scroll bar: a placement from the settings file below this is brought
  // up to it.
  const QSize bar = menuBar()->sizeHint();
  setMinimumSize(bar.width(), 4 * bar.height());

  connect(list_, &ListView::ListClicked, this,
          [this] { Deliver([](WindowHandler& h) { h.OnListClick(); }); });
  connect(list_, &ListView::ListDoubleClicked, this,
          [this] { Deliver([](WindowHandler& h) { h.OnListDblClk(); }); });
  connect(list_, &ListView::HeaderEndTrack, this,
          [this] { Deliver([](WindowHandler& h) { h.OnHeaderEndTrack(); }); });
  connect(list_, &ListView::ContextMenuRequested, this, [this](QPoint at) {
    Deliver([at](WindowHandler& h) { h.OnContextMenu(IDC_LIST, {at.x(), at.y()}); });
  });
  // Files dropped on the window are taken from its creation on.
  setAcceptDrops(true);

  frameWatch_.setInterval(50);
  connect(&frameWatch_, &QTimer::timeout, this, [this] {
    PlaceWantedFrame();
    if (wantedFrame_ && ++frameWatchTicks_ < 100) return;
    frameWatch_.stop();
    // No frame came (a desktop without a window manager): maximised all the same.
    if (maximizeWhenFramed_) Maximize();
  });

  handOver_.setSingleShot(true);
  handOver_.setInterval(0);
  connect(&handOver_, &QTimer::timeout, this, [this] { DeliverHandOver(); });

  sessionEnd_.setSingleShot(true);
  sessionEnd_.setInterval(10);
  connect(&sessionEnd_, &QTimer::timeout, this, [this] {
    if (!handler_ || endResult_ || QuitRequested()) return;
    if (HandlerRunning()) {
      sessionEnd_.start();
      return;
    }
    Deliver([](WindowHandler& h) { h.OnCancel(); });
  });

  // The template's caption and size, until the player sets its own.
  setWindowTitle(QString::fromUtf8(dialog::kMainCaption));
  const QSize client = DialogUnits(font()).Size(dialog::kMainSize);
  resize(client.width(), client.height() + menuBar()->sizeHint().height());
}

MainWindow::~MainWindow() { handler_ = nullptr; }

void MainWindow::Deliver(const std::function<void(WindowHandler&)>& message) {
  if (!handler_ || !boxes_) return;
  WindowHandler& handler = *handler_;
  DeliverWhileRunning(*boxes_, [&] { message(handler); });
  // Files handed over while it ran (or behind the ones it took) go next.
  if (!HandlerRunning() && !waitingHandOvers_.empty()) handOver_.start();
}

int MainWindow::Run(WindowHandler& handler) {
  ResetQuit();
  handler_ = &handler;
  waitingHandOvers_.clear();
  endResult_.reset();
  reportedSize_.reset();
  reportedPos_.reset();
  Deliver([](WindowHandler& h) { h.OnInitDialog(); });
  initialShow_ = true;
  hiddenByHandler_ = false;
  Deliver([](WindowHandler& h) { h.OnShowWindow(true); });
  initialShow_ = false;
  // The window is created visible: a first show that ended early (its settings file could not
  // be read) must not leave it hidden with no way back.
  if (!isVisible() && !hiddenByHandler_ && !QuitRequested() && !endResult_) show();

  int result = 0;
  if (!QuitRequested() && !endResult_) {
    QEventLoop loop;
    loop_ = &loop;
    result = loop.exec();
    loop_ = nullptr;
  }
  if (QuitRequested()) {
    result = QuitCode();
  } else if (endResult_) {
    result = *endResult_;
  }
  handler_ = nullptr;
  return result;
}

bool MainWindow::DeliverCommand(unsigned id) {
  if (!handler_ || HandlerRunning() || QuitRequested()) return false;
  DeliverWhenIdle([id](WindowHandler& h) { h.OnRemoteCommand(id); });
  return true;
}

void MainWindow::EndSession() {
  BeginSessionEnd();
  // Each dismissed box returns its escape answer to the handler that waits for it.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) {
      dialog->reject();
    }
  }
  while (QWidget* popup = QApplication::activePopupWidget()) {
    if (!popup->close()) break;
  }
  sessionEnd_.start();
}

void MainWindow::EndDialog(int result) {
  endResult_ = result;
  // The loop ends when control comes back to it, after the handler and any box it has open.
  if (loop_) loop_->exit(result);
}

void MainWindow::PostQuit(int exit_code) { QuitAllLoops(exit_code); }

void MainWindow::SendClose() {
  Deliver([](WindowHandler& h) { h.OnClose(); });
}

void MainWindow::SetCaption(const std::string& caption) {
  // "[*]" is Qt's mark for unsaved changes; doubled it shows as itself.
  setWindowTitle(
      QString::fromUtf8(caption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

void MainWindow::SetIcon(int icon_id) {
  const QIcon icon = IconResource(icon_id);
  if (icon.isNull()) return;
  setWindowIcon(icon);
  QApplication::setWindowIcon(icon);
}

void MainWindow::ShowWindow(ShowCommand command) {
  if (command == SW_SHOWMINIMIZED || command == SW_MINIMIZE) return Minimize();
  if (command == SW_SHOW && IsIconic() && !isVisible()) return ShowMinimizedSoon();
  minimizedShowPending_ = false;
  // The new state is told once the command has finished: Qt changes the state before it shows
  // the window, and a handler that hides a minimised window must not be undone by that show.
  showCommand_ = true;
  switch (command) {
    case SW_HIDE:
      ++hides_;
      hiddenByHandler_ = true;
      hide();
      break;
    case SW_SHOW:
      show();
      break;
    case SW_SHOWNORMAL:
      maximizeWhenFramed_ = false;
      showNormal();
      raise();
      activateWindow();
      break;
    case SW_SHOWMAXIMIZED:
      if (wantedFrame_) {
        // The window manager keeps the frame a window had before it was maximised as the one to
        // restore: that must be the frame asked for, which can be placed only once it is known.
        maximizeWhenFramed_ = true;
        show();
      } else {
        showMaximized();
      }
      break;
    case SW_RESTORE:
      maximizeWhenFramed_ = false;
      showNormal();
      break;
    default:
      break;
  }
  showCommand_ = false;
  ReportSize();
}

void MainWindow::SetWindowPos(ZOrder z_order, int x, int y, int cx, int cy, unsigned flags) {
  if (z_order != ZOrder::HWND_TOP) SetStaysOnTop(z_order == ZOrder::HWND_TOPMOST);
  if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
    const Rect now = GetWindowRect();
    QRect frame(now.left, now.top, now.right - now.left, now.bottom - now.top);
    if (!(flags & SWP_NOMOVE)) frame.moveTopLeft({x, y});
    if (!(flags & SWP_NOSIZE)) frame.setSize({cx, cy});
    const QMargins margins = FrameMargins();
    if (margins.isNull()) wantedFrame_ = frame;
    move(frame.topLeft());  // a window's position is its frame's
    resize(std::max(0, frame.width() - margins.left() - margins.right()),
           std::max(0, frame.height() - margins.top() - margins.bottom()));
  }
  if (flags & SWP_HIDEWINDOW) {
    hiddenByHandler_ = true;
    hide();
  }
  if (flags & SWP_SHOWWINDOW) show();
  if (z_order == ZOrder::HWND_TOP && isVisible()) raise();
  WatchForFrame();
  ReportMove();
  ReportSize();
}

void MainWindow::SetStaysOnTop(bool on) {
  const Qt::WindowFlags flags = windowFlags();
  if (flags.testFlag(Qt::WindowStaysOnTopHint) == on) return;
  const Qt::WindowFlags changed = flags ^ Qt::WindowStaysOnTopHint;
  if (QWindow* window = windowHandle()) {
    // Told to the window system directly: setWindowFlags would re-create the window, hiding it.
    overrideWindowFlags(changed);
    window->setFlags(changed);
  } else {
    setWindowFlags(changed);
  }
}

PlacementLimits MainWindow::GetPlacementLimits() const {
  PlacementLimits limits;
  QList<QScreen*> screens = QGuiApplication::screens();
  // The primary screen first.
  std::stable_partition(screens.begin(), screens.end(),
                        [](const QScreen* s) { return s == QGuiApplication::primaryScreen(); });
  for (const QScreen* screen : screens) {
    const QRect area = screen->availableGeometry();
    limits.workAreas.push_back(
        {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
  }
  const QSize least = minimumSize().grownBy(FrameMargins());
  limits.minWidth = least.width();
  limits.minHeight = least.height();
  return limits;
}

void MainWindow::SetForeground() {
  // A tray host showing the pop-up itself would lose it to the window.
  if (popupTaker_) return;
  raise();
  // On Wayland the compositor brings a window forward only when asked with a token, which Qt's
  // request takes from XDG_ACTIVATION_TOKEN once (its own reads of the environment take the
  // lock qputenv takes), and only for a window already mapped: a window just shown from the
  // tray asks once it is.
  const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  if (wayland && !activationToken_.isEmpty()) {
    qputenv("XDG_ACTIVATION_TOKEN", activationToken_.toUtf8());
  }
  activationToken_.clear();
  QWindow* window = windowHandle();
  if (window && !window->isExposed() && wayland) {
    activateWhenExposed_ = true;
    window->installEventFilter(this);
    return;
  }
  activateWindow();
}

unsigned MainWindow::SetTimer(unsigned id, unsigned period_ms) {
  KillTimer(id);
  const int timer = startTimer(static_cast<int>(std::max(period_ms, 10u)));
  if (timer == 0) return 0;
  timers_[id] = timer;
  return id;
}

bool MainWindow::KillTimer(unsigned id) {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return false;
  killTimer(it->second);
  timers_.erase(it);
  return true;
}

void MainWindow::timerEvent(QTimerEvent* event) {
  for (const auto& [id, timer] : timers_) {
    if (timer == event->timerId()) {
      const unsigned which = id;
      Deliver([which](WindowHandler& h) { h.OnTimer(which); });
      return;
    }
  }
  QMainWindow::timerEvent(event);
}

void MainWindow::ReportSize() {
  if (showCommand_) return;
  Reported now{SIZE_RESTORED, 0, 0, 0, 0};
  const Qt::WindowStates state = windowState();
  if (state.testFlag(Qt::WindowMinimized)) {
    now.type = SIZE_MINIMIZED;
  } else {
    if (state.testFlag(Qt::WindowMaximized)) now.type = SIZE_MAXIMIZED;
    // A hidden window lays itself out only when shown; the player wants its size now.
    if (!isVisible()) {
      layout()->invalidate();
      layout()->activate();
    }
    now.cx = central_->width();
    now.cy = central_->height();
    const Rect frame = GetWindowRect();
    now.frameWidth = frame.right - frame.left;
    now.frameHeight = frame.bottom - frame.top;
  }
  if (reportedSize_ == now) return;
  reportedSize_ = now;
  Deliver([now](WindowHandler& h) { h.OnSize(now.type, now.cx, now.cy); });
}

void MainWindow::ReportMove() {
  const Rect frame = GetWindowRect();
  const QPoint pos(frame.left, frame.top);
  if (reportedPos_ == pos) return;
  reportedPos_ = pos;
  Deliver([](WindowHandler& h) { h.OnMove(); });
}

bool MainWindow::event(QEvent* event) {
  const bool handled = QMainWindow::event(event);
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
      PlaceWantedFrame();
      break;
    default:
      break;
  }
  return handled;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == central_ && event->type() == QEvent::Resize) ReportSize();
  if (activateWhenExposed_ && watched == windowHandle() && event->type() == QEvent::Expose &&
      windowHandle()->isExposed()) {
    activateWhenExposed_ = false;
    windowHandle()->removeEventFilter(this);
    QTimer::singleShot(0, this, [this] {
      if (isVisible()) activateWindow();
    });
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The player decides; it ends the window with EndDialog.
  event->ignore();
  Deliver([](WindowHandler& h) { h.OnClose(); });
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // A held key plays once: its repeats would restart the track many times a second.
      if (!event->isAutoRepeat()) Deliver([](WindowHandler& h) { h.OnOK(); });
      return;
    case Qt::Key_Escape:
      // As the close box: a modified list is asked about first.
      Deliver([](WindowHandler& h) { h.OnClose(); });
      return;
    default:
      QMainWindow::keyPressEvent(event);
  }
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  WatchForFrame();
  // Spontaneous ones come from minimising and restoring, which are no change of visibility.
  if (event->spontaneous() || initialShow_) return;
  Deliver([](WindowHandler& h) { h.OnShowWindow(true); });
}

void MainWindow::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  if (event->spontaneous()) return;
  Deliver([](WindowHandler& h) { h.OnShowWindow(false); });
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  if (event->spontaneous() && !isVisible()) {
    // A window manager forgets the state of a window it no longer maps; the hidden window keeps
    // the one it had (a player minimised into the tray is still minimised).
    overrideWindowState(keptState_);
    return;
  }
  if (event->spontaneous() && IsIconic() && QApplication::activeModalWidget()) {
    // Minimised with a modal box open (a window manager minimises a box and its owner together):
    // hidden, the box could not be answered any more, so the window comes back at once.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    return;
  }
  keptState_ = windowState();
  ReportSize();
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  ReportMove();
}

}  // namespace quilo::qt
