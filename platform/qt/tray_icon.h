// The TrayIcon port on QSystemTrayIcon.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <QTimer>
#include <memory>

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

// The notification icon. Asked for while the desktop has no tray, it waits for one and
// appears there with the latest tip. Its clicks reach the window as the record's call-back
// message; when the tray goes away the window is told its state again, so that a window
// minimised into the tray can come back to the taskbar.
class TrayIcon final : public QObject, public quilo::TrayIcon {
  Q_OBJECT

 public:
  explicit TrayIcon(MainWindow& window);
  ~TrayIcon() override;

  bool Notify(TrayRequest request, const NotifyIconRecord& record) override;
  bool IsShown() const override;

  // The icon, once it has been on a tray, else null.
  QSystemTrayIcon* shown() const { return icon_.get(); }
  const QString& tip() const { return tip_; }

 private:
  bool Appear();
  void WatchTray();

  MainWindow& window_;
  std::unique_ptr<QSystemTrayIcon> icon_;
  QTimer watch_;
  TrayClicks clicks_;
  QString tip_;
  int iconId_ = 0;
  unsigned id_ = 0;
  unsigned message_ = 0;  // the call-back message; 0: no call-backs
  bool wanted_ = false;
  bool onTray_ = false;
};

}  // namespace quilo::qt
