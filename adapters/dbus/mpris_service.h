// The player on the session bus as an MPRIS media player, told its state by the now-playing port.
#pragma once

#include <QDBusContext>
#include <QObject>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ports/now_playing.h"

namespace quilo::dbus {

// What the bus may ask of the player; each returns false when the player refuses just now.
struct MprisControls {
  // A menu command, run once the call has been answered (it may open a box that waits for the
  // user); false when refused.
  std::function<bool(unsigned command_id)> command;
  std::function<bool()> raise;             // the window restored and brought forward
  std::function<std::uint32_t()> elapsed;  // seconds the running track has played
  // local files added as dropped files are, the first one added played
  std::function<bool(const std::vector<std::string>& files)> open;
};

// org.mpris.MediaPlayer2.quilo at /org/mpris/MediaPlayer2, with the root and Player interfaces.
// Property changes are signalled as the player tells them; Position is read when asked.
class MprisService final : public QObject, public QDBusContext, public NowPlaying {
  Q_OBJECT

 public:
  MprisService();
  ~MprisService() override;
  MprisService(const MprisService&) = delete;
  MprisService& operator=(const MprisService&) = delete;

  // What the bus's calls run; until they are set, every call is refused.
  void SetControls(MprisControls controls) { controls_ = std::move(controls); }

  // Takes the name on the session bus; false, and nothing more happens, without a bus or when
  // another program has the name.
  bool Start();

  void Tell(const NowPlayingState& state) override;

  // For the interfaces' adaptors.
  const NowPlayingState& state() const { return state_; }
  QVariantMap Metadata() const;
  qlonglong Position() const;
  // Runs a call of the bus; a refused one is answered with an error.
  void Command(unsigned command_id);
  void Raise();
  // Opens a file:// URI of this computer; any other is answered with an error.
  void OpenUri(const QString& uri);
  // Answers the call with the error for what the player does not offer.
  void NotSupported();

 private:
  void Refused();

  MprisControls controls_;
  NowPlayingState state_;
  unsigned trackSerial_ = 0;  // names each new current track in its id
  bool registered_ = false;
};

}  // namespace quilo::dbus
