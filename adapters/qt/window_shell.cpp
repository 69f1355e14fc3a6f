// The main window's pop-ups, context-menu requests, dropped and handed-over files, posted messages.
#include <QContextMenuEvent>
#include <QCursor>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <string>
#include <utility>
#include <vector>

#include "adapters/qt/main_window.h"
#include "adapters/qt/run_state.h"
#include "platform/base/popup_menu.h"
#include "res/ids.h"

namespace quilo::qt {
namespace {

// The dropped names: local files only, in the order given, as the system's bytes.
std::vector<std::string> LocalFiles(const QMimeData* data) {
  std::vector<std::string> names;
  if (!data || !data->hasUrls()) return names;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) names.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
  }
  return names;
}

// The player only refers to the dropped files: never a move, which would let the source delete
// them once dropped.
bool TakeDrop(QDropEvent* event) {
  const Qt::DropActions offered = event->possibleActions();
  if (offered & Qt::CopyAction) {
    event->setDropAction(Qt::CopyAction);
  } else if (offered & Qt::LinkAction) {
    event->setDropAction(Qt::LinkAction);
  } else {
    return false;
  }
  event->accept();
  return true;
}

}  // namespace

Point MainWindow::GetCursorPos() const {
  // Where the pointer is cannot always be known (Xwayland sees it only over its own windows).
  const QPoint at = messagePoint_ ? *messagePoint_ : QCursor::pos();
  return {at.x(), at.y()};
}

// Qt's menus take either button, as TPM_RIGHTBUTTON asks, and open with their top-left corner
// at the point, as TPM_LEFTALIGN does.
bool MainWindow::TrackPopupMenu(const PopupMenu& menu, unsigned /*flags*/, Point point) {
  if (menu.GetMenuItemCount() <= 0) return false;
  if (const auto* take = std::exchange(popupTaker_, nullptr)) {
    (*take)(menu);
    return true;
  }
  if (popupOpen_) return false;
  QMenu shown(this);
  for (const PopupItem& item : menu.Items()) {
    if (item.flags & MF_SEPARATOR) {
      shown.addSeparator();
      continue;
    }
    QAction* action = shown.addAction(QString::fromUtf8(item.text));
    action->setData(item.id);
    if (item.flags & MF_CHECKED) {
      action->setCheckable(true);
      action->setChecked(true);
    }
  }
  popupOpen_ = true;
  const QAction* chosen = shown.exec(QPoint(point.x, point.y));
  popupOpen_ = false;
  if (chosen) PostCommand(chosen->data().toUInt());
  return true;
}

void MainWindow::PostCommand(unsigned id) {
  QMetaObject::invokeMethod(
      this, [this, id] { Deliver([id](WindowHandler& h) { h.OnCommand(id); }); },
      Qt::QueuedConnection);
}

void MainWindow::PostMessage(unsigned message, unsigned wParam, unsigned lParam,
                             std::optional<QPoint> at) {
  if (message != WM_TRAYNOTIFY) return;
  QMetaObject::invokeMethod(
      this,
      [this, wParam, lParam, at] {
        const std::optional<QPoint> outer = std::exchange(messagePoint_, at);
        Deliver([=](WindowHandler& h) { h.OnTrayNotify(wParam, lParam); });
        messagePoint_ = outer;
      },
      Qt::QueuedConnection);
}

void MainWindow::DeliverTrayPopup(unsigned message, unsigned wParam,
                                  const std::function<void(const PopupMenu&)>& take) {
  if (message != WM_TRAYNOTIFY) return;
  const auto* outer = std::exchange(popupTaker_, &take);
  Deliver([wParam](WindowHandler& h) { h.OnTrayNotify(wParam, WM_RBUTTONUP); });
  popupTaker_ = outer;
}

void MainWindow::ReportState() {
  reportedSize_.reset();
  ReportSize();
}

// Requests outside the list (the menu bar, for one) are the window's own.
void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
  const QPoint at = event->globalPos();
  Deliver([at](WindowHandler& h) { h.OnContextMenu(0, {at.x(), at.y()}); });
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (LocalFiles(event->mimeData()).empty() || !TakeDrop(event)) event->ignore();
}

// Delivered after the drop has ended: the source need not wait for a box the handler opens.
void MainWindow::dropEvent(QDropEvent* event) {
  std::vector<std::string> names = LocalFiles(event->mimeData());
  if (names.empty() || !TakeDrop(event)) {
    event->ignore();
    return;
  }
  QMetaObject::invokeMethod(
      this,
      [this, names = std::move(names)] {
        Deliver([&names](WindowHandler& h) { h.OnDropFiles(names); });
      },
      Qt::QueuedConnection);
}

bool MainWindow::DeliverOpenFiles(std::vector<std::string> names) {
  if (!handler_ || QuitRequested() || waitingHandOvers_.size() == kMaxWaitingHandOvers) {
    return false;
  }
  waitingHandOvers_.push_back(std::move(names));
  if (!HandlerRunning()) handOver_.start();
  return true;
}

// Once control is back in the event loop, so the caller has been answered; one hand-over at a
// time, so that a box the first one opens holds the others back again.
void MainWindow::DeliverHandOver() {
  if (!handler_ || QuitRequested() || HandlerRunning() || waitingHandOvers_.empty()) return;
  const std::vector<std::string> names = std::move(waitingHandOvers_.front());
  waitingHandOvers_.pop_front();
  Deliver([&names](WindowHandler& h) { h.OnOpenFiles(names); });
}

// Once control is back in the event loop, so the caller has been answered. A handler that began
// in between (its box's loop runs this) is waited for: nothing runs inside another handler's box.
void MainWindow::DeliverWhenIdle(std::function<void(WindowHandler&)> message) {
  QTimer::singleShot(HandlerRunning() ? 20 : 0, this,
                     [this, message = std::move(message)]() mutable {
                       if (!handler_ || QuitRequested()) return;
                       if (HandlerRunning()) return DeliverWhenIdle(std::move(message));
                       Deliver(message);
                     });
}

}  // namespace quilo::qt
