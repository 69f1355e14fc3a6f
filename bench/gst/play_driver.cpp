// Plays a file for a while through the media device as the player drives it, for play_cpu.py:
// PlaybinDevice behind BoundedDevice (each request on the device's own thread, awaited), asked
// for its stream every 400 ms as the progress tick asks. Prints "playing" once the play request
// has been answered, so the parent can measure from then on; ends after the given seconds.
//   quilo_gst_play_driver FILE SECONDS SINK
// SINK is a gst-launch style description of the audio sink, the one gst-launch-1.0 gets too.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "adapters/gst/playbin_device.h"
#include "platform/base/bounded_device.h"
#include "tests/blocking_waiter.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FILE SECONDS SINK\n", argv[0]);
    return 2;
  }
  const std::string path = argv[1];
  const std::chrono::seconds length{std::atoi(argv[2])};
  const std::string sink = argv[3];

  quilo::test::BlockingWaiter waiter;
  quilo::BoundedDevice device([sink] { return std::make_unique<quilo::PlaybinDevice>(sink); },
                              waiter);
  device.Create();
  if (device.Open(path) != 0 || device.Play() != 0) {
    std::fprintf(stderr, "cannot play %s into %s\n", path.c_str(), sink.c_str());
    return 1;
  }
  std::printf("playing\n");
  std::fflush(stdout);

  constexpr std::chrono::milliseconds kTick{400};  // the progress timer's period
  const auto start = std::chrono::steady_clock::now();
  for (auto tick = start + kTick; tick < start + length; tick += kTick) {
    std::this_thread::sleep_until(tick);
    if (device.Poll() == quilo::StreamState::kFailed) {
      std::fprintf(stderr, "the stream broke off\n");
      return 1;
    }
  }
  device.Destroy();
  return 0;
}
