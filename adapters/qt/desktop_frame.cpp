// The frame question asked of the X server: is the window still a child of the root window?
#include "adapters/qt/desktop_frame.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <memory>

namespace quilo::qt {

bool FramedByDesktop(const QWindow& window) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return false;
  xcb_connection_t* connection = x11->connection();
  const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
      xcb_query_tree_reply(connection,
                           xcb_query_tree(connection, static_cast<xcb_window_t>(window.winId())),
                           nullptr),
      &std::free);
  return tree && tree->parent != tree->root;
}

}  // namespace quilo::qt
