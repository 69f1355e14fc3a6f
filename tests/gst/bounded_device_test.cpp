// The GStreamer device behind its bound: a sink that hangs in a state change costs the caller the
// bound, and the next request gets a fresh device.
#include "platform/base/bounded_device.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "adapters/gst/playbin_device.h"
#include "tests/blocking_waiter.h"
#include "tests/wait.h"

namespace quilo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kTrack = (std::filesystem::path(QUILO_FIXTURE_DIR) / "bare128.mp3").string();

// Holds every rendering sink's streaming thread once opened, as a sound server that stopped
// answering holds its sink: the sink's state changes then wait on that thread. Never destroyed,
// as a thread left behind may still reach it while the process ends.
struct Hang {
  std::mutex mutex;
  std::condition_variable changed;
  bool holding = false;
  int held = 0;  // threads waiting in it

  static Hang& Instance() {
    static auto* hang = new Hang;
    return *hang;
  }
  static void OnHandoff(GstElement*, GstBuffer*, GstPad*, gpointer) {
    Hang& hang = Instance();
    std::unique_lock lock(hang.mutex);
    ++hang.held;
    hang.changed.notify_all();
    hang.changed.wait(lock, [&] { return !hang.holding; });
    --hang.held;
  }
  void Set(bool on) {
    {
      const std::lock_guard lock(mutex);
      holding = on;
    }
    changed.notify_all();
  }
  bool Holds() {
    const std::lock_guard lock(mutex);
    return held > 0;
  }
};

std::unique_ptr<MediaDevice> HangingDevice() {
  gst_init(nullptr, nullptr);
  GstElement* sink = gst_element_factory_make("fakesink", nullptr);
  g_object_set(sink, "sync", TRUE, "signal-handoffs", TRUE, nullptr);
  g_signal_connect(sink, "handoff", G_CALLBACK(&Hang::OnHandoff), nullptr);
  return std::make_unique<PlaybinDevice>(sink);
}

TEST(BoundedDevice, ASinkThatHangsCostsStopItsBriefBoundAndTheNextOpenGetsAFreshDevice) {
  test::BlockingWaiter waiter;
  int made = 0;
  BoundedDevice device(
      [&made] {
        ++made;
        return HangingDevice();
      },
      waiter);
  device.Create();
  Hang::Instance().Set(true);
  ASSERT_EQ(device.Open(kTrack), 0);
  ASSERT_EQ(device.Play(), 0);
  ASSERT_TRUE(test::WaitUntil([] { return Hang::Instance().Holds(); }, 5s)) << "no buffer came";
  // It posts nothing: the stream only stops moving.
  EXPECT_TRUE(test::WaitUntil([&] { return device.Poll() == StreamState::kFailed; }, 5s,
                              [] { std::this_thread::sleep_for(100ms); }))
      << "a stream that stands still is not told as broken off";

  auto start = Clock::now();
  device.Stop();
  EXPECT_GE(Clock::now() - start, Waiter::kBriefBound);
  EXPECT_LT(Clock::now() - start, Waiter::kBriefBound + 500ms);
  EXPECT_EQ(device.Poll(), StreamState::kFailed) << "a device given up has no stream";
  start = Clock::now();
  device.Close();
  EXPECT_LT(Clock::now() - start, 100ms) << "nothing is left to close";

  // The stuck device stays stuck meanwhile; a fresh one answers.
  Hang::Instance().Set(false);
  ASSERT_EQ(device.Open(kTrack), 0);
  EXPECT_EQ(made, 2);
  ASSERT_EQ(device.Play(), 0);
  EXPECT_EQ(device.Poll(), StreamState::kPlaying);
  device.Destroy();
}

TEST(BoundedDevice, AnOpenThatHangsFails) {
  test::BlockingWaiter waiter;
  waiter.bound = 300ms;
  BoundedDevice device(
      [] {
        struct Stuck final : MediaDevice {
          void Create() override {}
          void Destroy() override {}
          int Open(const std::string&) override {
            std::this_thread::sleep_for(2s);
            return 0;
          }
          int Play() override { return 0; }
          void Stop() override {}
          void Close() override {}
          StreamState Poll() override { return StreamState::kPlaying; }
          bool PollNeverBlocks() const override { return false; }
        };
        return std::make_unique<Stuck>();
      },
      waiter);
  device.Create();
  const auto start = Clock::now();
  EXPECT_NE(device.Open(kTrack), 0);
  EXPECT_LT(Clock::now() - start, 1s);
  EXPECT_NE(device.Play(), 0) << "nothing is open";
}

// Notes the thread each Poll runs on; a Poll that may block hangs for a second once told to.
struct PollingDevice final : MediaDevice {
  struct Seen {
    std::mutex mutex;
    std::thread::id polledOn;
    bool hang = false;
  };
  PollingDevice(bool neverBlocks, std::shared_ptr<Seen> seen)
      : neverBlocks(neverBlocks), seen(std::move(seen)) {}
  void Create() override {}
  void Destroy() override {}
  int Open(const std::string&) override { return 0; }
  int Play() override { return 0; }
  void Stop() override {}
  void Close() override {}
  StreamState Poll() override {
    const std::lock_guard lock(seen->mutex);
    seen->polledOn = std::this_thread::get_id();
    if (seen->hang) std::this_thread::sleep_for(1s);
    return StreamState::kPlaying;
  }
  bool PollNeverBlocks() const override { return neverBlocks; }

  const bool neverBlocks;
  const std::shared_ptr<Seen> seen;
};

// The progress tick asks at every tick: a Poll that never blocks is asked on the caller's thread,
// with no hand-over; any other goes to the device's thread, where hanging costs the brief bound.
TEST(BoundedDevice, AsksPollInPlaceOnlyOfADeviceWhosePollNeverBlocks) {
  for (const bool neverBlocks : {true, false}) {
    SCOPED_TRACE(neverBlocks ? "never blocks" : "may block");
    test::BlockingWaiter waiter;
    auto seen = std::make_shared<PollingDevice::Seen>();
    BoundedDevice device(
        [neverBlocks, seen] { return std::make_unique<PollingDevice>(neverBlocks, seen); }, waiter);
    device.Create();
    EXPECT_TRUE(device.PollNeverBlocks()) << "no device yet: Poll fails at once";
    ASSERT_EQ(device.Open(kTrack), 0);
    ASSERT_EQ(device.Play(), 0);
    EXPECT_EQ(device.PollNeverBlocks(), neverBlocks);
    EXPECT_EQ(device.Poll(), StreamState::kPlaying);
    {
      const std::lock_guard lock(seen->mutex);
      EXPECT_EQ(seen->polledOn == std::this_thread::get_id(), neverBlocks);
    }
    if (neverBlocks) continue;
    {
      const std::lock_guard lock(seen->mutex);
      seen->hang = true;
    }
    const auto start = Clock::now();
    EXPECT_EQ(device.Poll(), StreamState::kFailed) << "a Poll that hangs gives the device up";
    EXPECT_LT(Clock::now() - start, Waiter::kBriefBound + 300ms);
    device.Destroy();
  }
}

}  // namespace
}  // namespace quilo
