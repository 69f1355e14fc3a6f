// The MPRIS service: its name on the session bus, its state, and the signal of changed properties.
#include "adapters/dbus/mpris_service.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QUrl>

#include "adapters/dbus/mpris_adaptors.h"
#include "res/texts.h"

namespace quilo::dbus {
namespace {

const QString kServiceName = QStringLiteral("org.mpris.MediaPlayer2.quilo");
const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// A file URI made from the path's bytes, resolved against the current folder as the device
// resolves it.
QString FileUri(const std::string& path) {
  QByteArray bytes = QByteArray::fromStdString(path);
  if (!bytes.startsWith('/')) bytes.prepend(QFile::encodeName(QDir::currentPath()) + '/');
  return QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/"));
}

}  // namespace

MprisService::MprisService() {
  // Owned by this object, which the bus sees with both interfaces.
  new RootAdaptor(*this);
  new PlayerAdaptor(*this);
}

MprisService::~MprisService() {
  if (!registered_) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterService(kServiceName);
  bus.unregisterObject(kObjectPath);
}

bool MprisService::Start() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  if (!bus.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors)) return false;
  if (!bus.registerService(kServiceName)) {
    bus.unregisterObject(kObjectPath);
    return false;
  }
  registered_ = true;
  return true;
}

void MprisService::Tell(const NowPlayingState& state) {
  const NowPlayingState old = std::exchange(state_, state);
  // A length that becomes known when the entry plays names no new track.
  const bool newTrack =
      old.hasCurrent != state.hasCurrent || old.title != state.title || old.path != state.path;
  const bool trackChanged = newTrack || old.length != state.length;
  if (newTrack && state.hasCurrent) ++trackSerial_;
  if (!registered_) return;

  QVariantMap changed;
  if (old.playing != state.playing) {
    changed.insert(QStringLiteral("PlaybackStatus"),
                   state.playing ? QStringLiteral("Playing") : QStringLiteral("Stopped"));
  }
  if (trackChanged) changed.insert(QStringLiteral("Metadata"), Metadata());
  if (old.canGoNext != state.canGoNext) {
    changed.insert(QStringLiteral("CanGoNext"), state.canGoNext);
  }
  if (old.canGoPrevious != state.canGoPrevious) {
    changed.insert(QStringLiteral("CanGoPrevious"), state.canGoPrevious);
  }
  if (old.canPlay != state.canPlay) changed.insert(QStringLiteral("CanPlay"), state.canPlay);
  if (changed.isEmpty()) return;
  // QtDBus signals no property change by itself.
  QDBusMessage signal =
      QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                 QStringLiteral("PropertiesChanged"));
  signal << kPlayerInterface << changed << QStringList();
  QDBusConnection::sessionBus().send(signal);
}

QVariantMap MprisService::Metadata() const {
  if (!state_.hasCurrent) {
    return {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(QStringLiteral(
                                                  "/org/mpris/MediaPlayer2/TrackList/NoTrack")))}};
  }
  QVariantMap metadata{
      {QStringLiteral("mpris:trackid"),
       QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/quilo/track/") +
                                           QString::number(trackSerial_)))},
      {QStringLiteral("xesam:title"), QString::fromUtf8(state_.title)},
      {QStringLiteral("xesam:url"), FileUri(state_.path)},
  };
  // An entry that has not played yet has no length to tell.
  if (state_.length > 0) {
    metadata.insert(QStringLiteral("mpris:length"), qlonglong{state_.length} * 1'000'000);
  }
  return metadata;
}

qlonglong MprisService::Position() const {
  return state_.playing && controls_.elapsed ? qlonglong{controls_.elapsed()} * 1'000'000 : 0;
}

void MprisService::Command(unsigned command_id) {
  if (!controls_.command || !controls_.command(command_id)) Refused();
}

void MprisService::Raise() {
  if (!controls_.raise || !controls_.raise()) Refused();
}

void MprisService::OpenUri(const QString& uri) {
  const QUrl url(uri);
  const QString host = url.host();
  // A file: URI names the file by its bytes, percent-encoded; the player's paths are those bytes.
  const std::string path =
      QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
  if (!url.isValid() || !url.isLocalFile() ||
      !(host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) ||
      path.size() < 2 || path[0] != '/' || path.find('\0') != std::string::npos) {
    return NotSupported();
  }
  if (!controls_.open || !controls_.open({path})) Refused();
}

void MprisService::Refused() {
  if (!calledFromDBus()) return;
  sendErrorReply(QStringLiteral("org.mpris.MediaPlayer2.quilo.Error.Busy"),
                 QString::fromUtf8(text::kMediaControlBusy));
}

void MprisService::NotSupported() {
  if (!calledFromDBus()) return;
  sendErrorReply(QStringLiteral("org.mpris.MediaPlayer2.quilo.Error.NotSupported"),
                 QString::fromUtf8(text::kMediaControlNotSupported));
}

}  // namespace quilo::dbus
