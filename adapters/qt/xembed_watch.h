// The XEmbed tray's comings and goings, from the X server's own events.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

struct xcb_connection_t;

namespace quilo::qt {

// Watches the tray manager selection of the default screen: a tray that takes it announces itself
// with a MANAGER client message to the root window, and a tray that goes destroys its window.
// Does nothing off X.
class XEmbedTrayWatch final : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  XEmbedTrayWatch();
  ~XEmbedTrayWatch() override;

  // Whether the application runs on an X display.
  bool OnX() const { return connection_ != nullptr; }
  // Whether a tray holds the selection, as the last event told.
  bool TrayPresent() const { return tray_ != 0; }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 signals:
  // Once the event has been handled by Qt too.
  void Changed();

 private:
  void FindTray();

  xcb_connection_t* connection_ = nullptr;
  std::uint32_t root_ = 0;
  std::uint32_t selection_ = 0;  // _NET_SYSTEM_TRAY_Sn
  std::uint32_t manager_ = 0;    // MANAGER
  std::uint32_t tray_ = 0;       // the selection's owner, or 0
};

}  // namespace quilo::qt
