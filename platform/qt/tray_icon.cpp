// The tray icon on QSystemTrayIcon, waiting for a tray when the desktop has none yet.
#include "platform/qt/tray_icon.h"

#include <QSystemTrayIcon>

#include "platform/qt/look.h"

namespace quilo::qt {

TrayIcon::TrayIcon() {
  // Qt gives no signal when a tray appears; asking is one cheap round trip.
  waitForTray_.setInterval(2000);
  connect(&waitForTray_, &QTimer::timeout, this, [this] {
    if (Appear()) waitForTray_.stop();
  });
}

TrayIcon::~TrayIcon() = default;

bool TrayIcon::Notify(TrayRequest request, const NotifyIconRecord& record) {
  switch (request) {
    case NIM_ADD:
      wanted_ = true;
      iconId_ = record.iconId;
      tip_ = QString::fromUtf8(record.szTip.data());
      if (Appear()) return true;
      waitForTray_.start();
      return false;
    case NIM_MODIFY:
      if (!wanted_) return false;
      if (record.uFlags & NIF_TIP) tip_ = QString::fromUtf8(record.szTip.data());
      if (record.uFlags & NIF_ICON) iconId_ = record.iconId;
      if (!icon_) return false;
      icon_->setToolTip(tip_);
      if (record.uFlags & NIF_ICON) icon_->setIcon(IconResource(iconId_));
      return true;
    case NIM_DELETE:
      wanted_ = false;
      waitForTray_.stop();
      if (icon_) icon_->hide();
      return true;
  }
  return false;
}

bool TrayIcon::Appear() {
  if (!wanted_) return true;
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
  if (!icon_) icon_ = std::make_unique<QSystemTrayIcon>();
  icon_->setIcon(IconResource(iconId_));
  icon_->setToolTip(tip_);
  icon_->show();
  return true;
}

}  // namespace quilo::qt
