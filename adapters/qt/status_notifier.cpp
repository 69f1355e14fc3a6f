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
#include <QStringList>
#include <QtEndian>

namespace quilo::qt {
namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kMenuPath = QStringLiteral("/MenuBar");
const QString kHostPrefix = QStringLiteral("org.kde.StatusNotifierHost-");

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
            ++registration_;
            registered_ = false;
            watcherSaysHost_ = false;
            // The next desktop's hosts may not show their names.
            hostsByName_ = !hosts_.isEmpty();
            if (watcherPresent_) Register();
            onTray_ = false;
            emit TrayChanged();
          });
  hostNames_.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
  connect(&hostNames_, &QDBusServiceWatcher::serviceOwnerChanged, this,
          [this](const QString& name, const QString&, const QString& owner) {
            HostOwnerChanged(name, owner);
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
  // Qt 6.4 watches a name ending in "*" as the bus namespace before it (org.kde), and passes on
  // the names that begin with the rest: a host's name ends in its own numbers, which no
  // namespace of the bus's can match.
  hostNames_.setConnection(bus);
  hostNames_.setWatchedServices({QStringLiteral("org.kde*")});
  ListHosts();
  watcherPresent_ = bus.interface()->isServiceRegistered(kWatcherService);
  Register();
  return true;
}

void StatusNotifierItem::Stop() {
  if (!started_) return;
  started_ = false;
  ++registration_;
  ++listing_;
  watcherPresent_ = false;
  registered_ = false;
  watcherSaysHost_ = false;
  hosts_.clear();
  hostsByName_ = false;
  QDBusConnection bus = QDBusConnection::sessionBus();
  watcher_.setWatchedServices({});
  hostNames_.setWatchedServices({});
  for (const QString& change : {QStringLiteral("StatusNotifierHostRegistered"),
                                QStringLiteral("StatusNotifierHostUnregistered")}) {
    bus.disconnect(kWatcherService, kWatcherPath, kWatcherService, change, this,
                   SLOT(HostsChanged()));
  }
  bus.unregisterService(service_);
  bus.unregisterObject(kItemPath);
  bus.unregisterObject(kMenuPath);
  UpdateTray();
}

void StatusNotifierItem::SetIcon(const QIcon& icon) {
  pixmaps_ = Pixmaps(icon);
  if (started_) emit adaptor_->NewIcon();
}

void StatusNotifierItem::NameIcon(const QString& name, const QString& folder) {
  iconName_ = name;
  iconThemePath_ = folder;
  if (started_) emit adaptor_->NewIcon();
}

// The running tip changes every second: only a host that shows the item hears of it. A host that
// comes later reads the tip with the item's other properties.
void StatusNotifierItem::SetTip(const QString& tip) {
  if (tip == tip_) return;
  tip_ = tip;
  if (onTray_) emit adaptor_->NewToolTip();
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
            registered_ = !done->isError();
            if (registered_) AskForHost();
            UpdateTray();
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
            watcherSaysHost_ = !reply.isError() && reply.value().variant().toBool();
            UpdateTray();
          });
}

// The hosts on the bus when the item starts; their comings and goings follow by signal. The
// bus answers after every change it has signalled before, so the answer replaces what came.
void StatusNotifierItem::ListHosts() {
  const unsigned listing = ++listing_;
  QDBusMessage list = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
  auto* pending = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(list), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this,
          [this, listing](QDBusPendingCallWatcher* done) {
            done->deleteLater();
            const QDBusPendingReply<QStringList> reply = *done;
            if (listing != listing_ || reply.isError()) return;
            hosts_.clear();
            for (const QString& name : reply.value()) {
              if (name.startsWith(kHostPrefix)) hosts_.insert(name);
            }
            hostsByName_ = hostsByName_ || !hosts_.isEmpty();
            UpdateTray();
          });
}

void StatusNotifierItem::HostOwnerChanged(const QString& name, const QString& owner) {
  if (!started_ || !name.startsWith(kHostPrefix)) return;
  if (owner.isEmpty()) {
    hosts_.remove(name);
  } else {
    hosts_.insert(name);
    hostsByName_ = true;
    // A host that comes registers with the watcher, which may say so.
    if (registered_) AskForHost();
  }
  UpdateTray();
}

void StatusNotifierItem::UpdateTray() {
  const bool on =
      started_ && registered_ && watcherSaysHost_ && (!hostsByName_ || !hosts_.isEmpty());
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

void StatusNotifierItemAdaptor::ProvideXdgActivationToken(const QString& token) {
  emit item_.TokenProvided(token);
}

}  // namespace quilo::qt
