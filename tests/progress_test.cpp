// Tests of the progress tick, the end of a track, continuous play, previous and next.
#include <gtest/gtest.h>

#include <ostream>

#include "playback/track_time.h"
#include "tests/player_fixture.h"

namespace quilo {
namespace {

using Strings = std::vector<std::string>;

class ProgressTest : public test::PlayerTest {
 protected:
  PlayerSettings& settings() { return dlg.m_settingsDlg.m_settings; }
  // What the media controls were told last.
  const NowPlayingState& Told() const { return sim.nowPlaying.told.back(); }
  // Whether a track runs, as the window's timer and the media controls both show it.
  bool Playing() const {
    const bool told = !sim.nowPlaying.told.empty() && Told().playing;
    EXPECT_EQ(told, sim.window.TimerRuns(TIMER_PROGRESS)) << "the timer and the media controls";
    return told;
  }
};

TEST_F(ProgressTest, TicksShowTheElapsedTimeInCaptionAndTooltip) {
  AddTrack("/music/song.mp3", 4000);
  Play(0);
  TickAt(1);
  EXPECT_EQ(sim.window.caption(), "Quilo - [ 00:00:01 ] song.mp3");
  EXPECT_EQ(sim.tray.Tip(), "[ 00:00:01 ] song.mp3");
  TickAt(3725);
  EXPECT_EQ(sim.window.caption(), "Quilo - [ 01:02:05 ] song.mp3");
  sim.window.state = SIZE_MINIMIZED;
  TickAt(3726);
  EXPECT_EQ(sim.window.caption(), "[ 01:02:06 ] song.mp3");
  EXPECT_EQ(sim.tray.Tip(), "[ 01:02:06 ] song.mp3");
  EXPECT_EQ(dlg.m_nid.uFlags, NIF_TIP);
}

TEST_F(ProgressTest, TheHourFieldGrowsPastTwoDigits) {
  AddTrack("/t.mp3", 400 * 3600);
  Play(0);
  TickAt(100 * 3600);
  EXPECT_EQ(sim.window.caption(), "Quilo - [ 100:00:00 ] t.mp3");
}

TEST_F(ProgressTest, TheTooltipIsCutToItsFieldAtACharacterBoundary) {
  std::string title;
  for (int i = 0; i < 20; ++i) title += "曲";  // 60 bytes
  AddTrack("/" + title + ".mp3", 100);
  Play(0);
  TickAt(2);
  // "[ 00:00:02 ] " is 13 bytes; 16 characters of 3 bytes fit in the remaining 50.
  EXPECT_EQ(sim.tray.Tip(), "[ 00:00:02 ] " + title.substr(0, 48));
  EXPECT_EQ(sim.window.caption(), "Quilo - [ 00:00:02 ] " + title + ".mp3");
}

struct EndCase {
  std::uint32_t length;
  std::int32_t gap;
  std::int32_t lastPlaying;  // the last elapsed second at which the track still runs
};

class EndOfTrackTest : public ProgressTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfTrackTest, EndsAtTheFirstTickPastLengthPlusGap) {
  const EndCase& c = GetParam();
  settings().continuous = 0;
  settings().gapSeconds = c.gap;
  AddTrack("/t.mp3", c.length);
  Play(0);
  TickAt(c.lastPlaying);
  EXPECT_TRUE(Playing());
  TickAt(c.lastPlaying + 1);
  EXPECT_FALSE(Playing());
  EXPECT_EQ(sim.device.log, (Strings{"open /t.mp3", "play", "stop", "close"}));
  // Stopped by itself: idle caption, and the finished entry stays current.
  EXPECT_EQ(sim.window.caption(), "Quilo - NewList ");
  EXPECT_EQ(sim.tray.Tip(), "Quilo");
  EXPECT_TRUE(Told().hasCurrent);
  EXPECT_EQ(Told().path, "/t.mp3");
}

INSTANTIATE_TEST_SUITE_P(Lengths, EndOfTrackTest,
                         ::testing::Values(EndCase{180, 4, 184}, EndCase{0, 0, 0},
                                           EndCase{62, 9, 71}, EndCase{10, 25, 35}));

TEST_F(ProgressTest, AClockSteppedBackAndForthCountsNoTimeBeforeTheStart) {
  AddTrack("/t.mp3", 10);
  settings().gapSeconds = 0;
  settings().continuous = 0;
  Play(0);
  TickAt(-3600);
  EXPECT_EQ(sim.window.caption(), "Quilo - [ 00:00:00 ] t.mp3");
  TickAt(4);
  EXPECT_EQ(sim.window.caption(), "Quilo - [ 00:00:04 ] t.mp3");
  TickAt(-1);
  EXPECT_EQ(sim.window.caption(), "Quilo - [ 00:00:00 ] t.mp3");
  TickAt(10);
  EXPECT_TRUE(Playing());
  TickAt(11);
  EXPECT_FALSE(Playing());
}

struct StreamEndCase {
  const char* name;
  std::uint32_t length;     // from the first frame header
  std::int32_t realLength;  // what the device plays
  std::int32_t gap;
  std::int32_t lastPlaying;  // the last elapsed second at which the track still runs
};

void PrintTo(const StreamEndCase& c, std::ostream* os) { *os << c.name; }

class StreamEndTest : public ProgressTest, public ::testing::WithParamInterface<StreamEndCase> {};

// The track ends at the later of the clock's end and the device's end of stream, the gap after
// either; the length column keeps the header's length.
TEST_P(StreamEndTest, EndsOnceTheClockAndTheStreamAreBothOver) {
  const StreamEndCase& c = GetParam();
  settings().continuous = 0;
  settings().gapSeconds = c.gap;
  AddTrack("/t.mp3", c.length);
  sim.device.lengths["/t.mp3"] = c.realLength;
  Play(0);
  for (std::int32_t second = 0; second <= c.lastPlaying; ++second) {
    TickAt(second);
    ASSERT_TRUE(Playing()) << "cut at " << second;
  }
  TickAt(c.lastPlaying + 1);
  EXPECT_FALSE(Playing());
  EXPECT_EQ(sim.list.GetItemText(0, 1), FormatHms(c.length));
  EXPECT_TRUE(sim.boxes.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, StreamEndTest,
    ::testing::Values(StreamEndCase{"VbrLongerThanItsHeaderSays", 4, 10, 0, 10},
                      StreamEndCase{"GapAfterTheStream", 4, 10, 3, 13},
                      StreamEndCase{"StreamShorterThanTheHeaderSays", 10, 4, 2, 12},
                      StreamEndCase{"BothAgree", 10, 10, 0, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// A stream that breaks off (the sound server went away, the file could not be read) ends the
// track at once as one the device cannot play, and continuous play ends with it.
TEST_F(ProgressTest, AStreamThatBreaksOffFailsAtOnce) {
  settings().continuous = 1;
  AddTrack("/a.mp3", 60);
  AddTrack("/b.mp3", 60);
  sim.device.failures["/a.mp3"] = 7;
  Play(0);
  TickAt(6);
  EXPECT_TRUE(Playing());
  TickAt(7);
  EXPECT_FALSE(Playing());
  ASSERT_EQ(sim.boxes.shown.size(), 1u);
  EXPECT_EQ(sim.boxes.shown[0].text, text::kDeviceCannotPlay);
  EXPECT_EQ(sim.boxes.shown[0].caption, text::kCaptionInternalError);
  EXPECT_EQ(sim.boxes.shown[0].style, static_cast<unsigned>(MB_OK | MB_ICONWARNING));
  EXPECT_FALSE(Told().hasCurrent);
  EXPECT_EQ(sim.device.log, (Strings{"open /a.mp3", "play", "stop", "close"}));
  EXPECT_EQ(sim.window.caption(), "Quilo - NewList ");
}

TEST_F(ProgressTest, ALoweredGapEndsTheTrackAtTheNextTick) {
  AddTrack("/t.mp3", 60);
  settings().continuous = 0;
  Play(0);
  TickAt(63);
  EXPECT_TRUE(Playing());
  settings().gapSeconds = 1;
  TickAt(63);
  EXPECT_FALSE(Playing());
}

TEST_F(ProgressTest, ContinuousPlayStartsTheNextEntryAndWrapsToTheFirst) {
  AddTrack("/a.mp3", 10);
  AddTrack("/b.mp3", 10);
  Play(0);
  TickAt(15);
  EXPECT_EQ(Told().path, "/b.mp3");
  EXPECT_EQ(dlg.GetSelectedEntry(), 1);
  // b counts from its own start.
  dlg.OnTimer(TIMER_PROGRESS);
  EXPECT_EQ(sim.window.caption(), "Quilo - [ 00:00:00 ] b.mp3");
  TickAt(15);
  EXPECT_EQ(Told().path, "/a.mp3");
  EXPECT_EQ(dlg.GetSelectedEntry(), 0);
  EXPECT_EQ(sim.device.log.back(), "play");
  EXPECT_EQ(sim.device.log.size(), 10u);  // open, play, then stop, close, open, play twice
}

TEST_F(ProgressTest, ASingleEntryStartsAgainInContinuousPlay) {
  AddTrack("/a.mp3", 1);
  Play(0);
  TickAt(6);
  EXPECT_TRUE(Playing());
  EXPECT_EQ(Told().path, "/a.mp3");
  EXPECT_EQ(sim.device.log,
            (Strings{"open /a.mp3", "play", "stop", "close", "open /a.mp3", "play"}));
}

TEST_F(ProgressTest, ABrokenNextEntryEndsTheContinuousRun) {
  AddTrack("/a.mp3", 1);
  dlg.AppendEntry("/missing.mp3");
  AddTrack("/c.mp3", 1);
  Play(0);
  TickAt(6);
  ASSERT_EQ(sim.boxes.shown.size(), 1u);
  EXPECT_EQ(sim.boxes.shown[0].text, test::Prompt(text::kPlayFileNotFound));
  EXPECT_FALSE(Playing());
  EXPECT_EQ(Told().path, "/missing.mp3");  // moved on, but nothing further is tried
  EXPECT_EQ(sim.device.log.size(), 4u);
}

constexpr Adjacent kPrev = Adjacent::kPrevious;
constexpr Adjacent kNext = Adjacent::kNext;

struct StepCase {
  int count, current;
  Adjacent direction;
  int expected;
};

class AdjacentTest : public ProgressTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(AdjacentTest, MovesOneEntryWithWrapAround) {
  const StepCase& c = GetParam();
  for (int i = 0; i < c.count; ++i) AddTrack("/" + std::to_string(i) + ".mp3", 30);
  dlg.m_current = c.current;
  if (c.current > 0) sim.list.Select(c.current - 1);
  c.direction == kPrev ? dlg.OnPrev() : dlg.OnNext();
  const std::string name = std::to_string(c.expected - 1) + ".mp3";
  EXPECT_EQ(Told().path, "/" + name);
  EXPECT_EQ(dlg.GetSelectedEntry(), c.expected - 1);
  EXPECT_TRUE(Playing());
  dlg.OnTimer(TIMER_PROGRESS);
  EXPECT_EQ(sim.window.caption(), "Quilo - [ 00:00:00 ] " + name);
}

INSTANTIATE_TEST_SUITE_P(Steps, AdjacentTest,
                         ::testing::Values(StepCase{3, 1, kPrev, 3}, StepCase{3, 3, kNext, 1},
                                           StepCase{3, 2, kPrev, 1}, StepCase{3, 2, kNext, 3},
                                           StepCase{3, 0, kNext, 1}, StepCase{3, 0, kPrev, 3},
                                           StepCase{1, 1, kNext, 1}, StepCase{1, 1, kPrev, 1}));

TEST_F(ProgressTest, PreviousAndNextOnAnEmptyListPlayNothing) {
  dlg.OnNext();
  EXPECT_EQ(dlg.m_current, 1);
  dlg.m_current = 0;
  dlg.OnPrev();
  EXPECT_EQ(dlg.m_current, 0);
  EXPECT_TRUE(sim.device.log.empty());
  EXPECT_EQ(dlg.m_busy, 0);
}

TEST_F(ProgressTest, StopForgetsTheCurrentEntry) {
  AddTrack("/a.mp3", 30);
  Play(0);
  dlg.OnStop();
  EXPECT_FALSE(Told().hasCurrent);
  EXPECT_FALSE(Playing());
  EXPECT_EQ(sim.device.log, (Strings{"open /a.mp3", "play", "stop", "close"}));
  EXPECT_EQ(dlg.m_currentTitle, "a.mp3");  // kept, though nothing reads it until the next play
}

TEST_F(ProgressTest, IdleCaptionShowsTheListNameAndItsModifiedMark) {
  dlg.m_listName = "mix.txt";
  dlg.m_modified = 1;
  dlg.ShowIdleCaption();
  EXPECT_EQ(sim.window.caption(), "Quilo - mix.txt *");
  dlg.m_modified = 0;
  dlg.ShowIdleCaption();
  EXPECT_EQ(sim.window.caption(), "Quilo - mix.txt ");
  EXPECT_EQ(sim.tray.Tip(), "Quilo");
}

TEST_F(ProgressTest, ATimerThatCannotBeKilledClosesTheWindowOnce) {
  AddTrack("/a.mp3", 30);
  Play(0);
  sim.window.failKill = true;
  // The close runs the close sequence, which stops playback again.
  sim.window.onClose = [&] { dlg.StopPlayback(); };
  dlg.OnStop();
  EXPECT_EQ(sim.window.closeRequests, 1);
  ASSERT_EQ(sim.boxes.shown.size(), 1u);
  EXPECT_EQ(sim.boxes.shown[0].text, text::kTimerError);
  EXPECT_EQ(sim.boxes.shown[0].caption, text::kCaptionError);
  EXPECT_EQ(sim.boxes.shown[0].style, MB_OK | MB_ICONERROR);
  EXPECT_EQ(dlg.m_playTimer, 0u);
  EXPECT_EQ(sim.device.log, (Strings{"open /a.mp3", "play", "stop", "close"}));
}

}  // namespace
}  // namespace quilo
