// SimDevice: a playback device on the scripted clock.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "adapters/sim/sim_clock.h"
#include "platform/ports/media_device.h"

namespace quilo::sim {

// A device that plays on the scripted clock. It can tell the end of a file's stream only when it
// was told the stream's real length, and a stream's failure only when it was told when it fails;
// otherwise it cannot tell (kUnknown), as a device without that news.
class SimDevice final : public MediaDevice {
 public:
  explicit SimDevice(const SimClock& clock) : clock_(clock) {}

  void Create() override { log.push_back("create"); }
  void Destroy() override { log.push_back("destroy"); }
  int Open(const std::string& path) override;
  int Play() override;
  void Stop() override;
  void Close() override;
  StreamState Poll() override;
  bool PollNeverBlocks() const override { return true; }

  std::vector<std::string> log;
  int openResult = 0;
  int playResult = 0;
  std::map<std::string, ClockSeconds> lengths;   // path -> how long its stream really plays
  std::map<std::string, ClockSeconds> failures;  // path -> when after Play its stream breaks off

 private:
  const SimClock& clock_;
  std::string open_;
  std::optional<ClockSeconds> playedAt_;  // while playing
};

}  // namespace quilo::sim
