// The TrayIcon port on QSystemTrayIcon.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QSystemTrayIcon>
#include <memory>
#include <optional>

#include "adapters/qt/status_notifier.h"
#include "adapters/qt/xembed_watch.h"
#include "platform/ports/tray_icon.h"

namespace quilo::qt {

class MainWindow;

// The mouse message each activation of the icon stands for. The desktops report a double click
// differently (an XEmbed tray: Trigger, then DoubleClick; a StatusNotifier host: two Triggers),
// so a Trigger that follows another within the double-click interval is a double click too:
// either way it comes as WM_LBUTTONDOWN, then WM_LBUTTONDBLCLK, and toggles the window once.
class TrayClicks {
 public:
  // 0 for an activation that stands for no mouse message.
  unsigned MouseMessage(QSystemTrayIcon::ActivationReason reason);

 private:
  QElapsedTimer lastTrigger_;
};

// The notification icon: a StatusNotifier item where the desktop has a watcher for one, else an
// XEmbed icon on X. Asked for while the desktop has no tray, it waits for one and appears there
// with the latest tip, learning of trays from the desktop's own signals. Its clicks reach the
// window as the record's call-back message; when the tray goes away the window is told its state
// again, so that a window minimised into the tray can come back to the taskbar. A StatusNotifier
// host shows the tray's pop-up itself: the window builds it as for a right click and the item
// exports it. The activation token a host gives the item goes to the window with the click that
// follows, for the raise it may bring.
class TrayIcon final : public QObject, public quilo::TrayIcon {
  Q_OBJECT

 public:
  explicit TrayIcon(MainWindow& window);
  ~TrayIcon() override;

  bool Notify(TrayRequest request, const NotifyIconRecord& record) override;
  bool IsShown() const override;
  // The record's icon is also name in the icon themes of folder (hicolor/SIZExSIZE/apps): a
  // StatusNotifier host is given that name instead of the pictures.
  void NameIcon(const QString& name, const QString& folder) { item_.NameIcon(name, folder); }

  // The XEmbed icon while a tray holds it, else null.
  QSystemTrayIcon* shown() const {
    return xembed_ && xembed_->isVisible() && xembedWatch_.TrayPresent() ? xembed_.get() : nullptr;
  }
  StatusNotifierItem& item() { return item_; }
  const QString& tip() const { return tip_; }

 private:
  void Clicked(QSystemTrayIcon::ActivationReason reason, std::optional<QPoint> at);
  void HandOverToken();
  void FillMenu();
  void FillMenuSoon();
  void PlaceOnXEmbed();
  void TrayChanged();

  MainWindow& window_;
  StatusNotifierItem item_;
  XEmbedTrayWatch xembedWatch_;
  // Made only while no watcher is on the bus: Qt makes every QSystemTrayIcon a StatusNotifier
  // item of its own when one is there as it first looks.
  std::unique_ptr<QSystemTrayIcon> xembed_;
  TrayClicks clicks_;
  QString tip_;
  QString token_;  // the host's activation token, until a click hands it to the window
  int iconId_ = 0;
  unsigned id_ = 0;
  unsigned message_ = 0;  // the call-back message; 0: no call-backs
  bool wanted_ = false;
  bool onTray_ = false;
  bool menuPending_ = false;
};

}  // namespace quilo::qt
