// The tray icon on a StatusNotifier item or QSystemTrayIcon, waiting for a tray when there is none.
#include "adapters/qt/tray_icon.h"

#include <QApplication>
#include <utility>

#include "adapters/qt/look.h"
#include "adapters/qt/main_window.h"
#include "platform/ports/window_handler.h"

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
  connect(&item_, &StatusNotifierItem::Activated, this,
          [this](QSystemTrayIcon::ActivationReason reason, QPoint at) {
            // Some hosts give no point at all.
            Clicked(reason, at.isNull() ? std::nullopt : std::optional<QPoint>(at));
          });
  connect(&item_, &StatusNotifierItem::TrayChanged, this, &TrayIcon::TrayChanged);
  connect(&item_.menu(), &DBusMenu::AboutToShowRequested, this, &TrayIcon::FillMenu);
  connect(&item_, &StatusNotifierItem::TokenProvided, this,
          [this](const QString& token) { token_ = token; });
  connect(&item_.menu(), &DBusMenu::Chosen, this, [this](unsigned id) {
    HandOverToken();
    window_.PostCommand(id);
  });
  connect(&xembedWatch_, &XEmbedTrayWatch::Changed, this, [this] {
    // Qt docks a shown icon in a new tray by itself; asked again, in case it had given up.
    if (xembed_ && xembed_->isVisible() && xembedWatch_.TrayPresent()) {
      xembed_->hide();
      xembed_->show();
    }
    TrayChanged();
  });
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
      item_.Start(IconResource(iconId_), tip_);
      PlaceOnXEmbed();
      onTray_ = IsShown();
      return onTray_;
    case NIM_MODIFY:
      if (!wanted_) return false;
      if (record.uFlags & NIF_TIP) tip_ = QString::fromUtf8(record.szTip.data());
      if (record.uFlags & NIF_ICON) iconId_ = record.iconId;
      item_.SetTip(tip_);
      if (record.uFlags & NIF_ICON) item_.SetIcon(IconResource(iconId_));
      if (xembed_) {
        xembed_->setToolTip(tip_);
        if (record.uFlags & NIF_ICON) xembed_->setIcon(IconResource(iconId_));
      }
      // The player tells the tip whenever what it plays changes.
      FillMenuSoon();
      return IsShown();
    case NIM_DELETE:
      wanted_ = false;
      onTray_ = false;
      item_.Stop();
      if (xembed_) xembed_->hide();
      return true;
  }
  return false;
}

bool TrayIcon::IsShown() const { return wanted_ && (item_.OnTray() || shown()); }

// The XEmbed icon is shown while no watcher is there; Qt docks it whenever a tray appears.
void TrayIcon::PlaceOnXEmbed() {
  const bool wantedThere = wanted_ && xembedWatch_.OnX() && !item_.WatcherPresent();
  if (!wantedThere) {
    if (xembed_) xembed_->hide();
    return;
  }
  if (!xembed_) {
    xembed_ = std::make_unique<QSystemTrayIcon>();
    connect(xembed_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { Clicked(reason, std::nullopt); });
  }
  xembed_->setIcon(IconResource(iconId_));
  xembed_->setToolTip(tip_);
  xembed_->show();
}

void TrayIcon::TrayChanged() {
  if (!wanted_) return;
  if (item_.OnTray()) FillMenuSoon();
  PlaceOnXEmbed();
  const bool shown = IsShown();
  if (shown == onTray_) return;
  onTray_ = shown;
  if (!shown) window_.ReportState();
}

void TrayIcon::Clicked(QSystemTrayIcon::ActivationReason reason, std::optional<QPoint> at) {
  const unsigned mouse = clicks_.MouseMessage(reason);
  if (!mouse || !message_) return;
  HandOverToken();
  window_.PostMessage(message_, id_, mouse, at);
}

void TrayIcon::HandOverToken() {
  if (!token_.isEmpty()) window_.TakeActivationToken(std::exchange(token_, {}));
}

// Some hosts (xfce4-panel) open no menu that was empty before they asked for it: the menu is
// filled as soon as the item is on a tray and kept up to date, besides the rebuild on opening.
// Later, from the event loop: the player may be inside a handler of its own now.
void TrayIcon::FillMenuSoon() {
  if (!item_.OnTray() || menuPending_) return;
  menuPending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        menuPending_ = false;
        if (wanted_ && item_.OnTray()) FillMenu();
      },
      Qt::QueuedConnection);
}

// Built as for a right click, without opening it; nothing while the player refuses the pop-up
// (it waits in a box of its own), so that no stale item can be chosen then.
void TrayIcon::FillMenu() {
  bool built = false;
  if (message_) {
    window_.DeliverTrayPopup(message_, id_, [&](const PopupMenu& menu) {
      item_.menu().SetItems(menu);
      built = true;
    });
  }
  if (!built) item_.menu().Clear();
}

}  // namespace quilo::qt
