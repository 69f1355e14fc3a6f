// The exported menu: its layout, its items' properties, and the host's events and openings.
#include "adapters/qt/dbus_menu.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <algorithm>
#include <utility>

namespace quilo::qt {

QDBusArgument& operator<<(QDBusArgument& arg, const DBusMenuLayout& item) {
  arg.beginStructure();
  arg << item.id << item.properties;
  arg.beginArray(qMetaTypeId<QDBusVariant>());
  for (const DBusMenuLayout& child : item.children) arg << QDBusVariant(QVariant::fromValue(child));
  arg.endArray();
  arg.endStructure();
  return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, DBusMenuLayout& item) {
  arg.beginStructure();
  arg >> item.id >> item.properties;
  item.children.clear();
  arg.beginArray();
  while (!arg.atEnd()) {
    QDBusVariant child;
    arg >> child;
    item.children.append(qdbus_cast<DBusMenuLayout>(child.variant()));
  }
  arg.endArray();
  arg.endStructure();
  return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const DBusMenuItemProperties& item) {
  arg.beginStructure();
  arg << item.id << item.properties;
  arg.endStructure();
  return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, DBusMenuItemProperties& item) {
  arg.beginStructure();
  arg >> item.id >> item.properties;
  arg.endStructure();
  return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const DBusMenuEvent& event) {
  arg.beginStructure();
  arg << event.id << event.eventId << event.data << event.timestamp;
  arg.endStructure();
  return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, DBusMenuEvent& event) {
  arg.beginStructure();
  arg >> event.id >> event.eventId >> event.data >> event.timestamp;
  arg.endStructure();
  return arg;
}

DBusMenu::DBusMenu() { new DBusMenuAdaptor(*this); }

void DBusMenu::RegisterTypes() {
  static const bool registered = [] {
    qDBusRegisterMetaType<DBusMenuLayout>();
    qDBusRegisterMetaType<DBusMenuItemProperties>();
    qDBusRegisterMetaType<QList<DBusMenuItemProperties>>();
    qDBusRegisterMetaType<DBusMenuEvent>();
    qDBusRegisterMetaType<QList<DBusMenuEvent>>();
    return true;
  }();
  (void)registered;
}

QString DBusMenu::Label(const std::string& text) {
  const QString from = QString::fromUtf8(text);
  QString label;
  label.reserve(from.size());
  for (qsizetype i = 0; i < from.size(); ++i) {
    const QChar c = from[i];
    if (c == u'_') {
      label += QStringLiteral("__");
    } else if (c == u'&' && i + 1 < from.size()) {
      // "&&" is an ampersand, as in the window's own menus.
      if (from[++i] == u'&') {
        label += u'&';
      } else {
        label += u'_';
        --i;
      }
    } else {
      label += c;
    }
  }
  return label;
}

void DBusMenu::SetItems(const PopupMenu& menu) { Changed(menu.Items()); }

void DBusMenu::Clear() { Changed({}); }

// Separators take ids above every command's (and the root's, above the top item).
int DBusMenu::ExportedId(const std::vector<PopupItem>& items, std::size_t position) {
  constexpr int kSeparators = 1 << 20;
  const PopupItem& item = items[position];
  if (!(item.flags & MF_SEPARATOR)) return static_cast<int>(item.id);
  return kSeparators + (position > 0 ? static_cast<int>(items[position - 1].id) : 0);
}

void DBusMenu::Changed(std::vector<PopupItem> items) {
  const auto same = [](const PopupItem& a, const PopupItem& b) {
    return a.flags == b.flags && a.id == b.id && a.text == b.text && a.checkable == b.checkable;
  };
  if (std::equal(items.begin(), items.end(), items_.begin(), items_.end(), same)) return;
  items_ = std::move(items);
  ids_.clear();
  for (std::size_t i = 0; i < items_.size(); ++i) ids_.push_back(ExportedId(items_, i));
  emit LayoutUpdated(++revision_, 0);
}

const PopupItem* DBusMenu::Find(int id) const {
  const auto it = std::find(ids_.begin(), ids_.end(), id);
  return it == ids_.end() ? nullptr : &items_[static_cast<std::size_t>(it - ids_.begin())];
}

QVariantMap DBusMenu::Properties(int id, const QStringList& names) const {
  QVariantMap all;
  if (id == 0) {
    all.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
  } else if (const PopupItem* item = Find(id); !item) {
    return all;
  } else if (item->flags & MF_SEPARATOR) {
    all.insert(QStringLiteral("type"), QStringLiteral("separator"));
  } else {
    all.insert(QStringLiteral("label"), Label(item->text));
    // The host takes an item's toggle type once, from the first layout it reads.
    if (item->checkable) {
      all.insert(QStringLiteral("toggle-type"), QStringLiteral("checkmark"));
      all.insert(QStringLiteral("toggle-state"), (item->flags & MF_CHECKED) ? 1 : 0);
    }
  }
  if (names.isEmpty()) return all;
  QVariantMap asked;
  for (const QString& name : names) {
    if (const auto it = all.constFind(name); it != all.constEnd()) asked.insert(name, *it);
  }
  return asked;
}

unsigned DBusMenu::GetLayout(int parentId, int recursionDepth, const QStringList& names,
                             DBusMenuLayout& layout) {
  layout.id = parentId;
  layout.properties = Properties(parentId, names);
  if (parentId == 0 && recursionDepth != 0) {
    for (const int id : ids_) layout.children.append({id, Properties(id, names), {}});
  }
  return revision_;
}

QList<DBusMenuItemProperties> DBusMenu::GetGroupProperties(const QList<int>& ids,
                                                           const QStringList& names) {
  QList<DBusMenuItemProperties> found;
  for (const int id : ids) {
    if (Known(id)) found.append({id, Properties(id, names)});
  }
  return found;
}

QDBusVariant DBusMenu::GetProperty(int id, const QString& name) {
  const QVariantMap properties = Properties(id, {name});
  return QDBusVariant(properties.isEmpty() ? QVariant() : properties.first());
}

// A click on an item the menu no longer holds does nothing: the host clicked what it showed.
void DBusMenu::Event(int id, const QString& eventId, unsigned /*timestamp*/) {
  if (eventId != QStringLiteral("clicked") || id == 0) return;
  const PopupItem* item = Find(id);
  if (item && !(item->flags & MF_SEPARATOR)) emit Chosen(item->id);
}

bool DBusMenu::AboutToShow(int id) {
  if (id != 0) return false;
  const unsigned before = revision_;
  emit AboutToShowRequested();
  return revision_ != before;
}

DBusMenuAdaptor::DBusMenuAdaptor(DBusMenu& menu) : QDBusAbstractAdaptor(&menu), menu_(menu) {
  connect(&menu, &DBusMenu::LayoutUpdated, this, &DBusMenuAdaptor::LayoutUpdated);
}

// QtDBus gives the call's context to the object on the bus, not to its adaptor.
void DBusMenu::Refuse(const QString& message) {
  if (calledFromDBus()) sendErrorReply(QDBusError::InvalidArgs, message);
}

bool DBusMenuAdaptor::Refused(int id) {
  if (menu_.Known(id)) return false;
  menu_.Refuse(QStringLiteral("no menu item %1").arg(id));
  return true;
}

unsigned DBusMenuAdaptor::GetLayout(int parentId, int recursionDepth,
                                    const QStringList& propertyNames, DBusMenuLayout& layout) {
  if (Refused(parentId)) return 0;
  return menu_.GetLayout(parentId, recursionDepth, propertyNames, layout);
}

QList<DBusMenuItemProperties> DBusMenuAdaptor::GetGroupProperties(
    const QList<int>& ids, const QStringList& propertyNames) {
  return menu_.GetGroupProperties(ids, propertyNames);
}

QDBusVariant DBusMenuAdaptor::GetProperty(int id, const QString& name) {
  if (Refused(id)) return QDBusVariant(QVariant(0));
  const QDBusVariant value = menu_.GetProperty(id, name);
  if (value.variant().isValid()) return value;
  menu_.Refuse(QStringLiteral("no property %1").arg(name));
  return QDBusVariant(QVariant(0));
}

void DBusMenuAdaptor::Event(int id, const QString& eventId, const QDBusVariant& /*data*/,
                            unsigned timestamp) {
  if (Refused(id)) return;
  menu_.Event(id, eventId, timestamp);
}

QList<int> DBusMenuAdaptor::EventGroup(const QList<DBusMenuEvent>& events) {
  QList<int> unknown;
  for (const DBusMenuEvent& event : events) {
    if (!menu_.Known(event.id)) {
      unknown.append(event.id);
    } else {
      menu_.Event(event.id, event.eventId, event.timestamp);
    }
  }
  return unknown;
}

bool DBusMenuAdaptor::AboutToShow(int id) { return !Refused(id) && menu_.AboutToShow(id); }

QList<int> DBusMenuAdaptor::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
  QList<int> updated;
  for (const int id : ids) {
    if (!menu_.Known(id)) {
      idErrors.append(id);
    } else if (menu_.AboutToShow(id)) {
      updated.append(id);
    }
  }
  return updated;
}

}  // namespace quilo::qt
