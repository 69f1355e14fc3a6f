// Tests of the GStreamer device playing the fixtures into fake sinks in real time.
#include "adapters/gst/playbin_device.h"

#include <gst/gst.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include "tests/temp_dir.h"
#include "tests/wait.h"

namespace quilo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const fs::path kFixtures = QUILO_FIXTURE_DIR;
// Generous on purpose: answers take milliseconds, these only catch a device that hangs.
constexpr auto kBound = 5s;
// A file that starts over renders its first buffer well before this.
constexpr GstClockTime kNearStart = 100 * GST_MSECOND;
// About a quarter of a second of audio in 26 ms frames.
constexpr int kSomeBuffers = 10;

// A real-time fake sink that counts the buffers it renders and, since the last Restart(), the
// rate of the first one and the earliest position among them, so a test sees whether audio
// flows and from where. (The earliest, not the first: a buffer of the old position may still
// arrive while a play request seeks back.)
class SinkProbe {
 public:
  SinkProbe() {
    gst_init(nullptr, nullptr);
    sink_ = GST_ELEMENT(gst_object_ref_sink(gst_element_factory_make("fakesink", nullptr)));
    g_object_set(sink_, "sync", TRUE, "signal-handoffs", TRUE, nullptr);
    handler_ = g_signal_connect(sink_, "handoff", G_CALLBACK(&SinkProbe::OnHandoff), this);
  }
  ~SinkProbe() {
    g_signal_handler_disconnect(sink_, handler_);
    gst_object_unref(sink_);
  }
  SinkProbe(const SinkProbe&) = delete;
  SinkProbe& operator=(const SinkProbe&) = delete;

  GstElement* Element() const { return sink_; }
  int Rendered() const { return rendered_; }
  GstClockTime LowestPts() const { return lowestPts_; }
  int FirstRate() const { return firstRate_; }

  void Restart() {
    firstRate_ = 0;
    lowestPts_ = GST_CLOCK_TIME_NONE;
    seen_ = false;
  }
  bool WaitForMore(int count) {
    const int target = rendered_ + count;
    return test::WaitUntil([&] { return rendered_ >= target; }, kBound);
  }
  // Nothing is rendered for a while (after a moment for a buffer already on its way).
  bool StaysSilent() {
    std::this_thread::sleep_for(50ms);
    const int before = rendered_;
    std::this_thread::sleep_for(250ms);
    return rendered_ == before;
  }

 private:
  static void OnHandoff(GstElement*, GstBuffer* buffer, GstPad* pad, gpointer self) {
    static_cast<SinkProbe*>(self)->Record(buffer, pad);
  }
  void Record(GstBuffer* buffer, GstPad* pad) {
    if (!seen_.exchange(true)) {
      if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
        int rate = 0;
        gst_structure_get_int(gst_caps_get_structure(caps, 0), "rate", &rate);
        firstRate_ = rate;
        gst_caps_unref(caps);
      }
    }
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    GstClockTime lowest = lowestPts_;
    while (pts < lowest && !lowestPts_.compare_exchange_weak(lowest, pts)) {
    }
    ++rendered_;
  }

  GstElement* sink_ = nullptr;
  gulong handler_ = 0;
  std::atomic<int> rendered_ = 0;
  std::atomic<bool> seen_ = false;
  std::atomic<GstClockTime> lowestPts_ = GST_CLOCK_TIME_NONE;
  std::atomic<int> firstRate_ = 0;
};

class PlaybinDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { device_.Create(); }
  void TearDown() override { device_.Destroy(); }

  // Plays the open file and expects audio to flow from its beginning at the given rate.
  void ExpectPlaysFromStart(int rate) {
    probe_.Restart();
    ASSERT_EQ(device_.Play(), 0);
    ASSERT_TRUE(probe_.WaitForMore(kSomeBuffers)) << "no audio flows";
    EXPECT_LT(probe_.LowestPts(), kNearStart);
    EXPECT_EQ(probe_.FirstRate(), rate);
  }

  test::TempDir scratch_;
  SinkProbe probe_;
  PlaybinDevice device_{probe_.Element()};
};

struct PlayableCase {
  const char* name;
  const char* fixture;
  const char* copyAs;  // copied to this name first when not null
  int rate;
};

void PrintTo(const PlayableCase& c, std::ostream* os) { *os << c.name; }

class PlayableTest : public PlaybinDeviceTest,
                     public ::testing::WithParamInterface<PlayableCase> {};

TEST_P(PlayableTest, PlaysStopsAndReplaysFromTheStart) {
  const PlayableCase& c = GetParam();
  fs::path path = kFixtures / c.fixture;
  if (c.copyAs) {
    path = scratch_.path() / c.copyAs;
    fs::copy_file(kFixtures / c.fixture, path);
  }

  ASSERT_EQ(device_.Open(path.string()), 0);
  EXPECT_TRUE(probe_.StaysSilent()) << "an open file must wait for play";
  ExpectPlaysFromStart(c.rate);

  device_.Stop();
  EXPECT_TRUE(probe_.StaysSilent());
  ExpectPlaysFromStart(c.rate);

  device_.Close();
  EXPECT_TRUE(probe_.StaysSilent());
  EXPECT_NE(device_.Play(), 0) << "nothing is open after close";
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlayableTest,
    ::testing::Values(PlayableCase{"Mpeg1", "bare128.mp3", nullptr, 44100},
                      PlayableCase{"Mpeg2", "mpeg2.mp3", nullptr, 22050},
                      PlayableCase{"RiffWrapped", "wrapped.wav", nullptr, 44100},
                      // Half a file: the part that exists plays.
                      PlayableCase{"Truncated", "truncated.mp3", nullptr, 44100},
                      // A URI pasted together by hand would break on these.
                      PlayableCase{"SpacesHashPercentJapanese", "bare128.mp3",
                                   "a b #1 100% 日本語の曲.mp3", 44100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaybinDeviceTest, PlayWithoutStopStartsOver) {
  ASSERT_EQ(device_.Open((kFixtures / "bare128.mp3").string()), 0);
  ExpectPlaysFromStart(44100);
  ASSERT_TRUE(probe_.WaitForMore(kSomeBuffers));
  ExpectPlaysFromStart(44100);
}

TEST_F(PlaybinDeviceTest, OpenWhilePlayingSwitchesToTheNewFile) {
  ASSERT_EQ(device_.Open((kFixtures / "bare128.mp3").string()), 0);
  ExpectPlaysFromStart(44100);

  ASSERT_EQ(device_.Open((kFixtures / "mpeg2.mp3").string()), 0);
  EXPECT_TRUE(probe_.StaysSilent());
  ExpectPlaysFromStart(22050);
}

// Nobody reads the bus while a track plays: it must not collect what the pipeline posts for
// the length of the track. The probe sink leads up to the pipeline that owns the bus.
TEST_F(PlaybinDeviceTest, TheBusCollectsNothingWhilePlaying) {
  ASSERT_EQ(device_.Open((kFixtures / "bare128.mp3").string()), 0);
  ExpectPlaysFromStart(44100);
  device_.Stop();
  ExpectPlaysFromStart(44100);

  auto* top = GST_OBJECT(gst_object_ref(probe_.Element()));
  while (GstObject* parent = gst_object_get_parent(top)) {
    gst_object_unref(top);
    top = parent;
  }
  ASSERT_TRUE(GST_IS_PIPELINE(top));
  GstBus* bus = gst_element_get_bus(GST_ELEMENT(top));
  EXPECT_FALSE(gst_bus_have_pending(bus));
  gst_object_unref(bus);
  gst_object_unref(top);
}

struct RefusalCase {
  const char* name;
  fs::path (*make)(const fs::path& scratch);
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusalTest : public PlaybinDeviceTest, public ::testing::WithParamInterface<RefusalCase> {};

// Each refusal comes while another file plays: that file is gone afterwards, nothing is open,
// and the device still opens the next good file.
TEST_P(RefusalTest, RefusesQuicklyAndLeavesNothingOpen) {
  const fs::path good = kFixtures / "bare128.mp3";
  ASSERT_EQ(device_.Open(good.string()), 0);
  ExpectPlaysFromStart(44100);

  const fs::path path = GetParam().make(scratch_.path());
  const auto start = Clock::now();
  EXPECT_NE(device_.Open(path.string()), 0);
  EXPECT_LT(Clock::now() - start, kBound);

  EXPECT_TRUE(probe_.StaysSilent());
  EXPECT_NE(device_.Play(), 0);
  ASSERT_EQ(device_.Open(good.string()), 0);
  ExpectPlaysFromStart(44100);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RefusalTest,
    ::testing::Values(RefusalCase{"Missing",
                                  [](const fs::path&) { return kFixtures / "no-such-file.mp3"; }},
                      RefusalCase{"Empty", [](const fs::path&) { return kFixtures / "empty.mp3"; }},
                      RefusalCase{"Text", [](const fs::path&) { return kFixtures / "text.mp3"; }},
                      RefusalCase{"Folder", [](const fs::path&) { return kFixtures; }},
                      RefusalCase{"EmptyPath", [](const fs::path&) { return fs::path(); }},
                      // Opening a FIFO blocks until a writer comes, which would be never.
                      RefusalCase{"Fifo",
                                  [](const fs::path& scratch) {
                                    const fs::path fifo = scratch / "fifo.mp3";
                                    ::mkfifo(fifo.c_str(), 0600);
                                    return fifo;
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// The device promises only "playable", not "Layer III": GStreamer decodes PCM wave, so tone.wav
// opens and plays, and judging the format is left to the player.
TEST_F(PlaybinDeviceTest, OpensAndPlaysAPcmWave) {
  const auto start = Clock::now();
  ASSERT_EQ(device_.Open((kFixtures / "tone.wav").string()), 0);
  EXPECT_LT(Clock::now() - start, kBound);
  ExpectPlaysFromStart(44100);
}

// Audio that keeps flowing is never told as broken off, however long it plays: past the time a
// stream may stand still, into a sink given as an element and into one given as a description.
TEST_F(PlaybinDeviceTest, AStreamThatFlowsIsToldAsPlayingPastTheStallLimit) {
  PlaybinDevice described("fakesink sync=true");
  described.Create();
  const std::string track = (kFixtures / "vbr10.mp3").string();  // 10 s
  for (PlaybinDevice* device : {&device_, &described}) {
    ASSERT_EQ(device->Open(track), 0);
    ASSERT_EQ(device->Play(), 0);
  }
  const auto start = Clock::now();
  while (Clock::now() - start < 3500ms) {
    std::this_thread::sleep_for(400ms);  // the player's progress tick
    EXPECT_EQ(device_.Poll(), StreamState::kPlaying);
    EXPECT_EQ(described.Poll(), StreamState::kPlaying);
  }
  described.Destroy();
}

TEST(PlaybinDeviceLifetime, RequestsOutsideCreateAndDestroy) {
  const std::string path = (kFixtures / "bare128.mp3").string();
  PlaybinDevice device("fakesink sync=true");

  EXPECT_NE(device.Open(path), 0);
  EXPECT_NE(device.Play(), 0);
  device.Stop();
  device.Close();
  device.Destroy();

  device.Create();
  EXPECT_NE(device.Play(), 0) << "play before any open";
  ASSERT_EQ(device.Open(path), 0);
  ASSERT_EQ(device.Play(), 0);
  device.Destroy();  // while playing

  EXPECT_NE(device.Open(path), 0);
  EXPECT_NE(device.Play(), 0);
  device.Stop();
  device.Close();
  device.Destroy();
}

TEST(PlaybinDeviceLifetime, UnusableSinkLeavesADeviceThatRefusesEveryOpen) {
  PlaybinDevice device("no-such-element-anywhere");
  device.Create();
  EXPECT_NE(device.Open((kFixtures / "bare128.mp3").string()), 0);
  EXPECT_NE(device.Play(), 0);
}

// The description really becomes the sink: the whole track arrives decoded in a wave file.
TEST(PlaybinDeviceLifetime, PlaysIntoTheDescribedSink) {
  test::TempDir scratch;
  const fs::path out = scratch.path() / "out.wav";
  PlaybinDevice device("wavenc ! filesink location=\"" + out.string() + "\"");
  device.Create();
  ASSERT_EQ(device.Open((kFixtures / "bare128.mp3").string()), 0);
  ASSERT_EQ(device.Play(), 0);
  // 3 s of 44.1 kHz mono 16-bit audio is 264,600 bytes.
  EXPECT_TRUE(test::WaitUntil(
      [&] {
        std::error_code error;
        return fs::file_size(out, error) >= 260000 && !error;
      },
      kBound));
  device.Destroy();
}

}  // namespace
}  // namespace quilo
