// The scripted playback device: opens, plays and the stream's end or failure.
#include "platform/sim/sim_device.h"

namespace quilo::sim {

int SimDevice::Open(const std::string& path) {
  log.push_back("open " + path);
  playedAt_.reset();
  open_ = openResult == 0 ? path : std::string();
  return openResult;
}

int SimDevice::Play() {
  log.push_back("play");
  if (playResult == 0 && !open_.empty()) playedAt_ = clock_.now;
  return playResult;
}

void SimDevice::Stop() {
  log.push_back("stop");
  playedAt_.reset();
}

void SimDevice::Close() {
  log.push_back("close");
  playedAt_.reset();
  open_.clear();
}

StreamState SimDevice::Poll() {
  const auto length = lengths.find(open_);
  const auto failure = failures.find(open_);
  if (length == lengths.end() && failure == failures.end()) return StreamState::kUnknown;
  if (!playedAt_) return StreamState::kPlaying;
  const ClockSeconds played = clock_.now - *playedAt_;
  if (failure != failures.end() && played >= failure->second) return StreamState::kFailed;
  if (length != lengths.end() && played >= length->second) return StreamState::kEnded;
  return StreamState::kPlaying;
}

}  // namespace quilo::sim
