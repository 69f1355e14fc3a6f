// The now-playing port: what the desktop's media controls are told about the player.
#pragma once

#include <cstdint>
#include <string>

namespace quilo {

// The player's state as media controls show it.
struct NowPlayingState {
  bool playing = false;        // a track runs
  bool hasCurrent = false;     // the current entry is in the list: the fields below describe it
  bool canPlay = false;        // Play would play an entry: the selected one, else the current one
  bool canGoNext = false;      // next would play an entry
  bool canGoPrevious = false;  // previous would play an entry
  std::string title;           // the current entry's file-name part; empty without one
  std::string path;            // the current entry's path, as its bytes
  std::uint32_t length = 0;    // the current entry's computed length in seconds; 0: not known
  bool operator==(const NowPlayingState&) const = default;
};

class NowPlaying {
 public:
  virtual ~NowPlaying() = default;
  // The state has changed; told once per change, never on a mere progress tick.
  virtual void Tell(const NowPlayingState& state) = 0;
};

}  // namespace quilo
