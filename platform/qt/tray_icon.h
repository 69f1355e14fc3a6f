// The TrayIcon port on QSystemTrayIcon.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

#include "platform/ports/tray_icon.h"

class QSystemTrayIcon;

namespace quilo::qt {

// The notification icon. Asked for while the desktop has no tray, it waits for one and
// appears there with the latest tip.
class TrayIcon final : public QObject, public quilo::TrayIcon {
  Q_OBJECT

 public:
  TrayIcon();
  ~TrayIcon() override;

  bool Notify(TrayRequest request, const NotifyIconRecord& record) override;

  // The icon, once it has been on a tray, else null.
  QSystemTrayIcon* shown() const { return icon_.get(); }
  const QString& tip() const { return tip_; }

 private:
  bool Appear();

  std::unique_ptr<QSystemTrayIcon> icon_;
  QTimer waitForTray_;
  QString tip_;
  int iconId_ = 0;
  bool wanted_ = false;
};

}  // namespace quilo::qt
