// SimNowPlaying: every state the player tells, in order.
#pragma once

#include <vector>

#include "platform/ports/now_playing.h"

namespace quilo::sim {

// Keeps every state the player tells, in order.
class SimNowPlaying final : public NowPlaying {
 public:
  void Tell(const NowPlayingState& state) override { told.push_back(state); }

  std::vector<NowPlayingState> told;
};

}  // namespace quilo::sim
