// The notification icon as a StatusNotifier item on the session bus, with its exported menu.
#pragma once

#include <QByteArray>
#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QSystemTrayIcon>

#include "adapters/qt/dbus_menu.h"

namespace quilo::qt {

// One picture of the icon: (iiay), ARGB32 in network byte order.
struct SniPixmap {
  int width = 0;
  int height = 0;
  QByteArray argb;
};

// The tip: (sa(iiay)ss), icon name, pictures, title and text.
struct SniToolTip {
  QString iconName;
  QList<SniPixmap> pixmaps;
  QString title;
  QString text;
};

class StatusNotifierItemAdaptor;

// The item. It registers with the desktop's watcher (org.kde.StatusNotifierWatcher) whenever
// one takes the watcher's name, so a panel started or restarted later shows it too, and tells
// when a host comes or goes: all from the bus's own signals, without asking again and again.
// A host is there while the watcher says so and, once hosts have shown themselves by their own
// names on the bus (org.kde.StatusNotifierHost-*), while one of those is there: a watcher apart
// from its host (KDE's) goes on saying a host is there after the host has ended, and a watcher
// that is its own host (xfce4-panel's) shows no such name.
class StatusNotifierItem final : public QObject {
  Q_OBJECT

 public:
  StatusNotifierItem();
  ~StatusNotifierItem() override;

  // Goes on the bus with the icon and tip; false without a session bus.
  bool Start(const QIcon& icon, const QString& tip);
  // Leaves the bus: no host shows the item any more.
  void Stop();
  void SetIcon(const QIcon& icon);
  // The icon by its name in the icon themes of folder, its pictures no longer sent.
  void NameIcon(const QString& name, const QString& folder);
  // The tip, told to the host while the item is on a tray.
  void SetTip(const QString& tip);
  // Whether a watcher with a host holds the item.
  bool OnTray() const { return onTray_; }
  // Whether a watcher is on the bus, host or not.
  bool WatcherPresent() const { return watcherPresent_; }
  DBusMenu& menu() { return menu_; }

  // The properties the adaptor shows.
  QList<SniPixmap> pixmaps() const { return iconName_.isEmpty() ? pixmaps_ : QList<SniPixmap>(); }
  const QString& iconName() const { return iconName_; }
  const QString& iconThemePath() const { return iconThemePath_; }
  SniToolTip toolTip() const { return {{}, {}, tip_, {}}; }
  const QString& title() const { return title_; }

  static void RegisterTypes();

 signals:
  // A click on the item, at the point the host gives (the screen's, or 0, 0 where it has none).
  void Activated(QSystemTrayIcon::ActivationReason reason, QPoint at);
  // The host's activation token for what its next click asks (KDE Plasma gives one before it
  // activates the item or opens its menu).
  void TokenProvided(const QString& token);
  void TrayChanged();

 private slots:
  void HostsChanged();

 private:
  void Register();
  void AskForHost();
  void ListHosts();
  void HostOwnerChanged(const QString& name, const QString& owner);
  void UpdateTray();

  DBusMenu menu_;
  StatusNotifierItemAdaptor* adaptor_;
  QDBusServiceWatcher watcher_;
  QDBusServiceWatcher hostNames_;
  QString service_;
  QString title_;
  QString tip_;
  QList<SniPixmap> pixmaps_;
  QString iconName_;
  QString iconThemePath_;
  bool started_ = false;
  bool onTray_ = false;
  bool watcherPresent_ = false;
  bool registered_ = false;  // the watcher took the item
  bool watcherSaysHost_ = false;
  QSet<QString> hosts_;        // the hosts' names on the bus
  bool hostsByName_ = false;   // some host has shown its name since the watcher came
  unsigned registration_ = 0;  // tells a late reply from a watcher gone since
  unsigned listing_ = 0;       // tells a late list of names from a start before the last
};

class StatusNotifierItemAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
  Q_PROPERTY(QString Category READ Category)
  Q_PROPERTY(QString Id READ Id)
  Q_PROPERTY(QString Title READ Title)
  Q_PROPERTY(QString Status READ Status)
  Q_PROPERTY(int WindowId READ WindowId)
  Q_PROPERTY(QString IconName READ IconName)
  Q_PROPERTY(QString IconThemePath READ IconThemePath)
  Q_PROPERTY(QList<quilo::qt::SniPixmap> IconPixmap READ IconPixmap)
  Q_PROPERTY(QString OverlayIconName READ Empty)
  Q_PROPERTY(QList<quilo::qt::SniPixmap> OverlayIconPixmap READ NoPixmaps)
  Q_PROPERTY(QString AttentionIconName READ Empty)
  Q_PROPERTY(QList<quilo::qt::SniPixmap> AttentionIconPixmap READ NoPixmaps)
  Q_PROPERTY(QString AttentionMovieName READ Empty)
  Q_PROPERTY(quilo::qt::SniToolTip ToolTip READ ToolTip)
  Q_PROPERTY(bool ItemIsMenu READ ItemIsMenu)
  Q_PROPERTY(QDBusObjectPath Menu READ Menu)

 public:
  explicit StatusNotifierItemAdaptor(StatusNotifierItem& item);

  QString Category() const { return QStringLiteral("ApplicationStatus"); }
  QString Id() const { return QStringLiteral("quilo"); }
  QString Title() const { return item_.title(); }
  QString Status() const { return QStringLiteral("Active"); }
  int WindowId() const { return 0; }
  QString Empty() const { return {}; }
  QString IconName() const { return item_.iconName(); }
  QString IconThemePath() const { return item_.iconThemePath(); }
  QList<SniPixmap> IconPixmap() const { return item_.pixmaps(); }
  QList<SniPixmap> NoPixmaps() const { return {}; }
  SniToolTip ToolTip() const { return item_.toolTip(); }
  bool ItemIsMenu() const { return false; }
  QDBusObjectPath Menu() const;

 public slots:
  void Activate(int x, int y);
  void SecondaryActivate(int x, int y);
  void ContextMenu(int x, int y);
  void Scroll(int delta, const QString& orientation);
  void ProvideXdgActivationToken(const QString& token);

 signals:
  void NewTitle();
  void NewIcon();
  void NewToolTip();
  void NewStatus(const QString& status);

 private:
  StatusNotifierItem& item_;
};

}  // namespace quilo::qt

Q_DECLARE_METATYPE(quilo::qt::SniPixmap)
Q_DECLARE_METATYPE(quilo::qt::SniToolTip)
