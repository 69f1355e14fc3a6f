// One open-to-playing run of the media device, for open_latency.py: creates the device, opens
// the file, plays it, and prints "playing" the moment the play request has been answered, so the
// parent can time this process exactly as it times gst-launch-1.0.
//   quilo_gst_open_driver FILE [--warm N]
// With --warm it then opens and plays the file N more times in the same process and prints the
// median of those, which is what every later track costs the running player.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "adapters/gst/playbin_device.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--warm") == 0)) {
    std::fprintf(stderr, "usage: %s FILE [--warm N]\n", argv[0]);
    return 2;
  }
  const char* path = argv[1];
  const int warm = argc == 4 ? std::atoi(argv[3]) : 0;

  const auto start = Clock::now();
  // The same sink the gst-launch run gets, so both decode in real time and neither makes a sound.
  quilo::PlaybinDevice device("fakesink sync=true");
  device.Create();
  const auto created = Clock::now();
  if (device.Open(path) != 0 || device.Play() != 0) {
    std::fprintf(stderr, "cannot play %s\n", path);
    return 1;
  }
  const auto playing = Clock::now();
  std::printf("playing create_ms=%.3f open_play_ms=%.3f\n", Milliseconds(created - start),
              Milliseconds(playing - created));
  std::fflush(stdout);

  std::vector<double> later;
  for (int i = 0; i < warm; ++i) {
    const auto before = Clock::now();
    if (device.Open(path) != 0 || device.Play() != 0) return 1;
    later.push_back(Milliseconds(Clock::now() - before));
  }
  if (!later.empty()) {
    std::nth_element(later.begin(), later.begin() + later.size() / 2, later.end());
    std::printf("warm open_play_ms=%.3f\n", later[later.size() / 2]);
  }
  device.Destroy();
  return 0;
}
