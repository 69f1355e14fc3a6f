// The tray icon on QSystemTrayIcon, waiting for a tray when the desktop has none yet.
#include "platform/qt/tray_icon.h"

#include <QApplication>

#include "platform/ports/window_handler.h"
#include "platform/qt/look.h"
#include "platform/qt/main_window.h"

namespace quilo::qt {

unsigned TrayClicks::MouseMessage(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      if (lastTrigger_.isValid() && !lastTrigger_.hasExpired(QApplication::doubleClickInterval())) {
        lastTrigger_.invalidate();
        return WM_LBUTTONDBLCLK;
      }
      lastTrigger_.start();
      return WM_LBUTTONDOWN;
    case QSystemTrayIcon::DoubleClick:
      lastTrigger_.invalidate();
      return WM_LBUTTONDBLCLK;
    case QSystemTrayIcon::Context:
      return WM_RBUTTONUP;
    case QSystemTrayIcon::MiddleClick:
      return WM_MBUTTONUP;
    case QSystemTrayIcon::Unknown:
      break;
  }
  return 0;
}

TrayIcon::TrayIcon(MainWindow& window) : window_(window) {
  // Qt tells neither of a tray that appears nor of one that goes; asking is one round trip.
  watch_.setInterval(2000);
  connect(&watch_, &QTimer::timeout, this, &TrayIcon::WatchTray);
}

TrayIcon::~TrayIcon() = default;

bool TrayIcon::Notify(TrayRequest request, const NotifyIconRecord& record) {
  switch (request) {
    case NIM_ADD:
      wanted_ = true;
      iconId_ = record.iconId;
      id_ = record.uID;
      message_ = (record.uFlags & NIF_MESSAGE) ? record.uCallbackMessage : 0;
      tip_ = QString::fromUtf8(record.szTip.data());
      watch_.start();
      return Appear();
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
      onTray_ = false;
      watch_.stop();
      if (icon_) icon_->hide();
      return true;
  }
  return false;
}

bool TrayIcon::IsShown() const {
  return wanted_ && icon_ && QSystemTrayIcon::isSystemTrayAvailable();
}

bool TrayIcon::Appear() {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
  if (!icon_) {
    icon_ = std::make_unique<QSystemTrayIcon>();
    connect(icon_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
              const unsigned mouse = clicks_.MouseMessage(reason);
              if (mouse && message_) window_.PostMessage(message_, id_, mouse);
            });
  }
  icon_->setIcon(IconResource(iconId_));
  icon_->setToolTip(tip_);
  icon_->show();
  onTray_ = true;
  return true;
}

void TrayIcon::WatchTray() {
  const bool available = QSystemTrayIcon::isSystemTrayAvailable();
  if (!onTray_) {
    if (available) Appear();
  } else if (!available) {
    onTray_ = false;
    window_.ReportState();
  }
}

}  // namespace quilo::qt
