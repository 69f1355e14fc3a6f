// The MPRIS interfaces' calls and properties, passed on to the service.
#include "adapters/dbus/mpris_adaptors.h"

#include "adapters/dbus/mpris_service.h"
#include "res/ids.h"
#include "res/texts.h"

namespace quilo::dbus {

RootAdaptor::RootAdaptor(MprisService& service)
    : QDBusAbstractAdaptor(&service), service_(service) {}

QString RootAdaptor::Identity() const { return QString::fromUtf8(text::kProduct); }

QString RootAdaptor::DesktopEntry() const { return QString::fromUtf8(text::kDesktopEntry); }

void RootAdaptor::Raise() { service_.Raise(); }

// Leaves as Exit does: a modified list is asked about first.
void RootAdaptor::Quit() { service_.Command(ID_EXIT); }

PlayerAdaptor::PlayerAdaptor(MprisService& service)
    : QDBusAbstractAdaptor(&service), service_(service) {}

QString PlayerAdaptor::PlaybackStatus() const {
  return service_.state().playing ? QStringLiteral("Playing") : QStringLiteral("Stopped");
}

QVariantMap PlayerAdaptor::Metadata() const { return service_.Metadata(); }

qlonglong PlayerAdaptor::Position() const { return service_.Position(); }

bool PlayerAdaptor::CanGoNext() const { return service_.state().canGoNext; }

bool PlayerAdaptor::CanGoPrevious() const { return service_.state().canGoPrevious; }

bool PlayerAdaptor::CanPlay() const { return service_.state().canPlay; }

void PlayerAdaptor::Next() { service_.Command(ID_NEXT); }

void PlayerAdaptor::Previous() { service_.Command(ID_PREV); }

void PlayerAdaptor::Play() { service_.Command(ID_PLAY); }

void PlayerAdaptor::Stop() { service_.Command(ID_STOP); }

// The player cannot pause: the toggle stops a running track and plays otherwise.
void PlayerAdaptor::PlayPause() { service_.Command(service_.state().playing ? ID_STOP : ID_PLAY); }

void PlayerAdaptor::Pause() { service_.NotSupported(); }

void PlayerAdaptor::Seek(qlonglong) { service_.NotSupported(); }

void PlayerAdaptor::SetPosition(const QDBusObjectPath&, qlonglong) { service_.NotSupported(); }

void PlayerAdaptor::OpenUri(const QString& uri) { service_.OpenUri(uri); }

}  // namespace quilo::dbus
