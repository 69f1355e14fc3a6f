// The now-playing port: what the desktop's media controls are told about the player.
#pragma once

#include <cstdint>
#include <string>

namespace quilo {

// The player's state as media controls show it.
struct NowPlayingState {
  bool playing = false;      // a track runs
  bool hasCurrent = false;   // a current entry exists, so previous and next have a place to go
  bool canPlay = false;      // an entry is selected
  std::string title;         // the current track's file-name part; empty without a current entry
  std::string path;          // the current track's path, as its bytes
  std::uint32_t length = 0;  // the current track's computed length in seconds
  bool operator==(const NowPlayingState&) const = default;
};

class NowPlaying {
 public:
  virtual ~NowPlaying() = default;
  // The state has changed; told once per change, never on a mere progress tick.
  virtual void Tell(const NowPlayingState& state) = 0;
};

}  // namespace quilo
