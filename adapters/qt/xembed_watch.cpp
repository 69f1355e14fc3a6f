// The tray manager selection followed through the X events Qt receives.
#include "adapters/qt/xembed_watch.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <cstdlib>
#include <memory>
#include <string>

namespace quilo::qt {
namespace {

std::uint32_t Atom(xcb_connection_t* connection, const std::string& name) {
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(
          connection,
          xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()),
          nullptr),
      &std::free);
  return reply ? reply->atom : 0;
}

// Adds the window's structure to the events this client hears of, keeping those Qt asked for;
// false when the window is gone.
bool HearStructure(xcb_connection_t* connection, xcb_window_t window) {
  const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window),
                                      nullptr),
      &std::free);
  if (!attributes) return false;
  if (!(attributes->your_event_mask & XCB_EVENT_MASK_STRUCTURE_NOTIFY)) {
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
  }
  return true;
}

}  // namespace

XEmbedTrayWatch::XEmbedTrayWatch() {
  const auto* x11 =
      qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return;
  connection_ = x11->connection();
  char* host = nullptr;
  int display = 0;
  int screenNumber = 0;
  if (!xcb_parse_display(nullptr, &host, &display, &screenNumber)) screenNumber = 0;
  std::free(host);
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  for (int i = 0; i < screenNumber && screens.rem > 1; ++i) xcb_screen_next(&screens);
  root_ = screens.data->root;
  selection_ = Atom(connection_, "_NET_SYSTEM_TRAY_S" + std::to_string(screenNumber));
  manager_ = Atom(connection_, "MANAGER");
  // A new tray's announcement goes to the root window for those listening to its structure.
  HearStructure(connection_, root_);
  FindTray();
  QCoreApplication::instance()->installNativeEventFilter(this);
}

XEmbedTrayWatch::~XEmbedTrayWatch() {
  if (connection_ && QCoreApplication::instance()) {
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }
}

void XEmbedTrayWatch::FindTray() {
  const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
      xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection_),
                                    nullptr),
      &std::free);
  tray_ = owner ? owner->owner : 0;
  // Told when the tray's window goes; one that went at once is no tray.
  if (tray_ && !HearStructure(connection_, tray_)) tray_ = 0;
  xcb_flush(connection_);
}

bool XEmbedTrayWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  bool changed = false;
  switch (event->response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
      const auto* client = static_cast<const xcb_client_message_event_t*>(message);
      changed =
          client->type == manager_ && client->format == 32 && client->data.data32[1] == selection_;
      break;
    }
    case XCB_DESTROY_NOTIFY:
      changed = tray_ && static_cast<const xcb_destroy_notify_event_t*>(message)->window == tray_;
      break;
    default:
      break;
  }
  if (changed) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          FindTray();
          emit Changed();
        },
        Qt::QueuedConnection);
  }
  return false;
}

}  // namespace quilo::qt
