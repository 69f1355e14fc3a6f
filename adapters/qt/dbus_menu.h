// A flat pop-up menu exported on the session bus over com.canonical.dbusmenu.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QDBusVariant>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/base/popup_menu.h"

namespace quilo::qt {

// One node of the menu's layout: (ia{sv}av), the children as variants of the same.
struct DBusMenuLayout {
  int id = 0;
  QVariantMap properties;
  QList<DBusMenuLayout> children;
};

// The properties of one item: (ia{sv}).
struct DBusMenuItemProperties {
  int id = 0;
  QVariantMap properties;
};

// One event of EventGroup: (isvu).
struct DBusMenuEvent {
  int id = 0;
  QString eventId;
  QDBusVariant data;
  unsigned timestamp = 0;
};

// The menu a tray host shows on its own. It holds the items of the last pop-up built for it;
// AboutToShow asks for a new one first. The root is 0. A host keeps what it imported by id and
// updates only the properties it is sent, never an item's type, so an id keeps its meaning for
// as long as the item exists: an item is known by the command it sends, a separator by the item
// above it (the pop-ups hold each command once, and a separator only between two items). Labels
// and marks change in place, and a switch is a checkbox always, marked or not.
class DBusMenu final : public QObject, protected QDBusContext {
  Q_OBJECT

 public:
  DBusMenu();

  // Registers the types, once, before the first export.
  static void RegisterTypes();

  // Replaces the items (none: an empty menu), telling the host when they changed.
  void SetItems(const PopupMenu& menu);
  void Clear();
  const std::vector<PopupItem>& items() const { return items_; }
  // The root, or an item of the menu as it is now.
  bool Known(int id) const { return id == 0 || Find(id) != nullptr; }
  // The id the item at position exports.
  static int ExportedId(const std::vector<PopupItem>& items, std::size_t position);

  // A label in the bus's form: "_" marks the mnemonic where "&" does, "__" is an underscore.
  static QString Label(const std::string& text);

  // The calls of the bus, through the adaptor, for known ids.
  unsigned GetLayout(int parentId, int recursionDepth, const QStringList& names,
                     DBusMenuLayout& layout);
  QList<DBusMenuItemProperties> GetGroupProperties(const QList<int>& ids, const QStringList& names);
  QDBusVariant GetProperty(int id, const QString& name);
  void Event(int id, const QString& eventId, unsigned timestamp);
  bool AboutToShow(int id);
  // Answers the call on the bus being handled with an error.
  void Refuse(const QString& message);

 signals:
  // A host is about to show the menu: SetItems now fills it.
  void AboutToShowRequested();
  // An item was clicked: the command it sends.
  void Chosen(unsigned command);
  void LayoutUpdated(unsigned revision, int parent);

 private:
  const PopupItem* Find(int id) const;
  QVariantMap Properties(int id, const QStringList& names) const;
  void Changed(std::vector<PopupItem> items);

  std::vector<PopupItem> items_;
  std::vector<int> ids_;  // each item's exported id
  unsigned revision_ = 1;
};

class DBusMenuAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
  Q_PROPERTY(unsigned Version READ Version)
  Q_PROPERTY(QString TextDirection READ TextDirection)
  Q_PROPERTY(QString Status READ Status)
  Q_PROPERTY(QStringList IconThemePath READ IconThemePath)

 public:
  explicit DBusMenuAdaptor(DBusMenu& menu);

  unsigned Version() const { return 3; }
  QString TextDirection() const { return QStringLiteral("ltr"); }
  QString Status() const { return QStringLiteral("normal"); }
  QStringList IconThemePath() const { return {}; }

 public slots:
  // The types named in full: QtDBus finds them by the name written here.
  unsigned GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                     quilo::qt::DBusMenuLayout& layout);
  QList<quilo::qt::DBusMenuItemProperties> GetGroupProperties(const QList<int>& ids,
                                                              const QStringList& propertyNames);
  QDBusVariant GetProperty(int id, const QString& name);
  void Event(int id, const QString& eventId, const QDBusVariant& data, unsigned timestamp);
  QList<int> EventGroup(const QList<quilo::qt::DBusMenuEvent>& events);
  bool AboutToShow(int id);
  QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

 signals:
  // The menu's items change only as a whole, told by this signal alone.
  void LayoutUpdated(unsigned revision, int parent);

 private:
  bool Refused(int id);

  DBusMenu& menu_;
};

}  // namespace quilo::qt

Q_DECLARE_METATYPE(quilo::qt::DBusMenuLayout)
Q_DECLARE_METATYPE(quilo::qt::DBusMenuItemProperties)
Q_DECLARE_METATYPE(quilo::qt::DBusMenuEvent)
