// The StatusNotifier item: its pictures and tip, its registration with each watcher, its clicks.
#include "adapters/qt/status_notifier.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QImage>
#include <QtEndian>

namespace quilo::qt {
namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kMenuPath = QStringLiteral("/MenuBar");

QList<SniPixmap> Pixmaps(const QIcon& icon) {
  QList<SniPixmap> pixmaps;
  for (const QSize& size : icon.availableSizes()) {
    const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    SniPixmap pixmap{image.width(), image.height(), {}};
    pixmap.argb.resize(static_cast<qsizetype>(image.width()) * image.height() * 4);
    auto* out = reinterpret_cast<quint32*>(pixmap.argb.data());
    for (int y = 0; y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) *out++ = qToBigEndian(line[x]);
    }
    pixmaps.append(pixmap);
  }
  return pixmaps;
}

}  // namespace

QDBusArgument& operator<<(QDBusArgument& arg, const SniPixmap& pixmap) {
  arg.beginStructure();
  arg << pixmap.width << pixmap.height << pixmap.argb;
  arg.endStructure();
  return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, SniPixmap& pixmap) {
  arg.beginStructure();
  arg >> pixmap.width >> pixmap.height >> pixmap.argb;
  arg.endStructure();
  return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const SniToolTip& tip) {
  arg.beginStructure();
  arg << tip.iconName << tip.pixmaps << tip.title << tip.text;
  arg.endStructure();
  return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, SniToolTip& tip) {
  arg.beginStructure();
  arg >> tip.iconName >> tip.pixmaps >> tip.title >> tip.text;
  arg.endStructure();
  return arg;
}

void StatusNotifierItem::RegisterTypes() {
  static const bool registered = [] {
    qDBusRegisterMetaType<SniPixmap>();
    qDBusRegisterMetaType<QList<SniPixmap>>();
    qDBusRegisterMetaType<SniToolTip>();
    DBusMenu::RegisterTypes();
    return true;
  }();
  (void)registered;
}

StatusNotifierItem::StatusNotifierItem() : adaptor_(new StatusNotifierItemAdaptor(*this)) {
  RegisterTypes();
  watcher_.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
  connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
          [this](const QString&, const QString&, const QString& owner) {
            watcherPresent_ = !owner.isEmpty();
            if (watcherPresent_) {
              Register();
            } else {
              ++registration_;
              onTray_ = false;
            }
            emit TrayChanged();
          });
}

StatusNotifierItem::~StatusNotifierItem() { Stop(); }

bool StatusNotifierItem::Start(const QIcon& icon, const QString& tip) {
  title_ = tip;
  tip_ = tip;
  pixmaps_ = Pixmaps(icon);
  if (started_) return true;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  service_ =
      QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid());
  if (!bus.registerObject(kItemPath, this, QDBusConnection::ExportAdaptors) ||
      !bus.registerObject(kMenuPath, &menu_, QDBusConnection::ExportAdaptors) ||
      !bus.registerService(service_)) {
    bus.unregisterObject(kItemPath);
    bus.unregisterObject(kMenuPath);
    return false;
  }
  started_ = true;
  watcher_.setConnection(bus);
  watcher_.setWatchedServices({kWatcherService});
  for (const QString& change : {QStringLiteral("StatusNotifierHostRegistered"),
                                QStringLiteral("StatusNotifierHostUnregistered")}) {
    bus.connect(kWatcherService, kWatcherPath, kWatcherService, change, this, SLOT(HostsChanged()));
  }
  watcherPresent_ = bus.interface()->isServiceRegistered(kWatcherService);
  Register();
  return true;
}

void StatusNotifierItem::Stop() {
  if (!started_) return;
  started_ = false;
  ++registration_;
  watcherPresent_ = false;
  QDBusConnection bus = QDBusConnection::sessionBus();
  watcher_.setWatchedServices({});
  for (const QString& change : {QStringLiteral("StatusNotifierHostRegistered"),
                                QStringLiteral("StatusNotifierHostUnregistered")}) {
    bus.disconnect(kWatcherService, kWatcherPath, kWatcherService, change, this,
                   SLOT(HostsChanged()));
  }
  bus.unregisterService(service_);
  bus.unregisterObject(kItemPath);
  bus.unregisterObject(kMenuPath);
  SetOnTray(false);
}

void StatusNotifierItem::SetIcon(const QIcon& icon) {
  pixmaps_ = Pixmaps(icon);
  if (started_) emit adaptor_->NewIcon();
}

void StatusNotifierItem::SetTip(const QString& tip) {
  if (tip == tip_) return;
  tip_ = tip;
  if (started_) emit adaptor_->NewToolTip();
}

// Without a watcher the call fails at once: the item waits for one to take the name.
void StatusNotifierItem::Register() {
  if (!started_) return;
  const unsigned registration = ++registration_;
  QDBusMessage call = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kWatcherService,
                                                     QStringLiteral("RegisterStatusNotifierItem"));
  call << service_;
  auto* pending = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this,
          [this, registration](QDBusPendingCallWatcher* done) {
            done->deleteLater();
            if (registration != registration_) return;
            if (done->isError()) return SetOnTray(false);
            AskForHost();
          });
}

void StatusNotifierItem::HostsChanged() {
  if (started_) AskForHost();
}

void StatusNotifierItem::AskForHost() {
  const unsigned registration = registration_;
  QDBusMessage get = QDBusMessage::createMethodCall(
      kWatcherService, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
      QStringLiteral("Get"));
  get << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
  auto* pending = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this,
          [this, registration](QDBusPendingCallWatcher* done) {
            done->deleteLater();
            if (registration != registration_) return;
            const QDBusPendingReply<QDBusVariant> reply = *done;
            SetOnTray(!reply.isError() && reply.value().variant().toBool());
          });
}

void StatusNotifierItem::SetOnTray(bool on) {
  if (on == onTray_) return;
  onTray_ = on;
  emit TrayChanged();
}

StatusNotifierItemAdaptor::StatusNotifierItemAdaptor(StatusNotifierItem& item)
    : QDBusAbstractAdaptor(&item), item_(item) {}

QDBusObjectPath StatusNotifierItemAdaptor::Menu() const { return QDBusObjectPath(kMenuPath); }

void StatusNotifierItemAdaptor::Activate(int x, int y) {
  emit item_.Activated(QSystemTrayIcon::Trigger, {x, y});
}

void StatusNotifierItemAdaptor::SecondaryActivate(int x, int y) {
  emit item_.Activated(QSystemTrayIcon::MiddleClick, {x, y});
}

void StatusNotifierItemAdaptor::ContextMenu(int x, int y) {
  emit item_.Activated(QSystemTrayIcon::Context, {x, y});
}

void StatusNotifierItemAdaptor::Scroll(int /*delta*/, const QString& /*orientation*/) {}

}  // namespace quilo::qt
