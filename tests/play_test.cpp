// Tests of the play command: starts, refusals, device failures and re-entry through its boxes.
#include <gtest/gtest.h>

#include <functional>

#include "platform/base/file_error.h"
#include "tests/player_fixture.h"

namespace quilo {
namespace {

using Strings = std::vector<std::string>;

class PlayTest : public test::PlayerTest {
 protected:
  // What the media controls were told last.
  const NowPlayingState& Told() const { return sim.nowPlaying.told.back(); }
  // One tick of the progress timer, the given seconds after the clock's time now.
  void TickAfter(std::int32_t seconds) {
    sim.clock.now += seconds;
    dlg.OnTimer(TIMER_PROGRESS);
  }
};

TEST_F(PlayTest, StartsABareTrackWithItsLengthAndRate) {
  AddTrack("/music/song.mp3", 62);
  Play(0);
  EXPECT_EQ(sim.list.GetItemText(0, 1), "00:01:02");
  EXPECT_EQ(sim.list.GetItemText(0, 2), "128kbit/s");
  EXPECT_EQ(sim.device.log, (Strings{"open /music/song.mp3", "play"}));
  EXPECT_EQ(sim.window.timers.at(TIMER_PROGRESS), 400u);
  // The media controls are told the track, its entry and its length.
  EXPECT_EQ(Told(),
            (NowPlayingState{true, true, true, true, true, "song.mp3", "/music/song.mp3", 62}));
  // The caption stays idle until the first tick.
  EXPECT_EQ(sim.window.caption(), "Quilo - NewList ");
  EXPECT_EQ(sim.tray.Tip(), "Quilo");
  EXPECT_TRUE(sim.boxes.shown.empty());
  // The ticks count from the device's start and name the track.
  TickAfter(1);
  EXPECT_EQ(sim.window.caption(), "Quilo - [ 00:00:01 ] song.mp3");
  EXPECT_EQ(sim.tray.Tip(), "[ 00:00:01 ] song.mp3");
  // The command is not left busy, and it stops what it started before the next track.
  Play(0);
  EXPECT_EQ(sim.device.log, (Strings{"open /music/song.mp3", "play", "stop", "close",
                                     "open /music/song.mp3", "play"}));
}

TEST_F(PlayTest, TakesAWrappedTracksLengthFromItsDataChunk) {
  // 48000 bytes of 320 kbit/s frames: 1 second, whatever the file's own size.
  sim.files.Add("/w.wav", test::Layer3Wave(test::FrameHeader(0xE0) + std::string(47996, '\0')));
  dlg.AppendEntry("/w.wav");
  Play(0);
  EXPECT_EQ(sim.list.GetItemText(0, 1), "00:00:01");
  EXPECT_EQ(sim.list.GetItemText(0, 2), "320kbit/s");
  EXPECT_TRUE(sim.window.TimerRuns(TIMER_PROGRESS));
}

TEST_F(PlayTest, GivesAFileOfSeveralGigabytesItsTrueLength) {
  AddTrack("/long.mp3", 0);
  sim.files.files["/long.mp3"].reportedSize = 3ull << 30;
  Play(0);
  EXPECT_EQ(sim.list.GetItemText(0, 1), "55:55:26");
}

TEST_F(PlayTest, WithoutASelectionOnlyStopsTheRunningTrack) {
  AddTrack("/a.mp3", 10);
  Play(0);
  sim.list.SetItemState(-1, {0, LVIS_SELECTED | LVIS_FOCUSED});
  dlg.OnPlay();
  EXPECT_EQ(sim.device.log, (Strings{"open /a.mp3", "play", "stop", "close"}));
  EXPECT_FALSE(sim.window.TimerRuns(TIMER_PROGRESS));
  // Stopped, the entry stays the current one, and the next play is not refused as busy.
  EXPECT_EQ(Told(), (NowPlayingState{false, true, true, true, true, "a.mp3", "/a.mp3", 10}));
  Play(0);
  EXPECT_EQ(sim.device.log.back(), "play");
}

TEST_F(PlayTest, ANewTrackStopsAndClosesTheOldOneFirst) {
  AddTrack("/a.mp3", 10);
  AddTrack("/b.mp3", 10);
  Play(0);
  sim.clock.now += 7;
  Play(1);
  EXPECT_EQ(sim.device.log,
            (Strings{"open /a.mp3", "play", "stop", "close", "open /b.mp3", "play"}));
  EXPECT_EQ(Told().path, "/b.mp3");
  TickAfter(0);
  EXPECT_EQ(sim.window.caption(), "Quilo - [ 00:00:00 ] b.mp3");
}

// Each way a play request fails: the box it shows (none when text is empty) and what it leaves.
struct FailureCase {
  const char* name;
  std::function<void(sim::SimPlatform&)> arrange;  // the entry is "/music/x.mp3"
  std::string text;
  std::string caption;
  unsigned style;
  bool columnsFilled;
};

class PlayFailureTest : public test::PlayerTest,
                        public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PlayFailureTest, EndsIdleAndNotBusy) {
  const FailureCase& c = GetParam();
  AddTrack("/music/x.mp3", 30);
  c.arrange(sim);
  dlg.m_current = 5;
  Play(0);
  if (c.text.empty()) {
    EXPECT_TRUE(sim.boxes.shown.empty());
  } else {
    ASSERT_EQ(sim.boxes.shown.size(), 1u);
    EXPECT_EQ(sim.boxes.shown[0].text, c.text);
    EXPECT_EQ(sim.boxes.shown[0].caption, c.caption);
    EXPECT_EQ(sim.boxes.shown[0].style, c.style);
  }
  const bool deviceFailed = c.caption == text::kCaptionInternalError;
  EXPECT_EQ(dlg.m_current, deviceFailed ? 0 : 5);
  EXPECT_EQ(sim.list.GetItemText(0, 1).empty(), !c.columnsFilled);
  EXPECT_EQ(sim.list.GetItemText(0, 2).empty(), !c.columnsFilled);
  EXPECT_EQ(dlg.m_playTimer, 0u);
  EXPECT_FALSE(sim.window.TimerRuns(1));
  EXPECT_EQ(dlg.m_busy, 0);
  EXPECT_EQ(sim.window.caption(), "Quilo - NewList ");
  EXPECT_EQ(sim.list.GetItemCount(), 1);  // the prompts were answered No
  for (const auto& request : sim.device.log)
    EXPECT_TRUE(request == "play" || request.starts_with("open"));
}

const unsigned kPromptStyle = MB_YESNO | MB_ICONERROR;
const unsigned kDeviceStyle = MB_OK | MB_ICONWARNING;

std::function<void(sim::SimPlatform&)> Bytes(std::string bytes) {
  return [bytes](sim::SimPlatform& s) {
    s.files.files.erase("/music/x.mp3");
    s.files.Add("/music/x.mp3", bytes);
  };
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PlayFailureTest,
    ::testing::Values(
        FailureCase{"file_not_found", [](sim::SimPlatform& s) { s.files.files.clear(); },
                    test::Prompt(text::kPlayFileNotFound), text::kCaptionError, kPromptStyle,
                    false},
        FailureCase{"cannot_open",
                    [](sim::SimPlatform& s) {
                      s.files.files.clear();
                      s.files.folders.insert("/music/x.mp3");
                    },
                    test::Prompt(text::kCannotOpenFile), text::kCaptionError, kPromptStyle, false},
        FailureCase{"bad_riff_size",
                    Bytes(test::Riff({{"fmt ", test::Layer3Format()}, {"data", "x"}}, 3)),
                    test::Prompt(text::kBadFileSize), text::kCaptionError, kPromptStyle, false},
        FailureCase{"not_layer3_format", Bytes(test::Riff({{"fmt ", "\x01\x00"}, {"data", "x"}})),
                    test::Prompt(text::kNotLayer3Format), text::kCaptionError, kPromptStyle, false},
        FailureCase{"no_fact", Bytes(test::Riff({{"fmt ", test::Layer3Format()}, {"data", "x"}})),
                    test::Prompt(text::kBrokenFact), text::kCaptionError, kPromptStyle, false},
        FailureCase{"second_open_fails",
                    [](sim::SimPlatform& s) { s.files.files["/music/x.mp3"].opensLeft = 1; }, "",
                    "", 0, false},
        FailureCase{"text_file", Bytes("hello, world\n"), test::Prompt(text::kNotLayer3File),
                    text::kCaptionError, kPromptStyle, false},
        FailureCase{"free_format_rate", Bytes(test::FrameHeader(0x00)),
                    test::Prompt(text::kNotLayer3File), text::kCaptionError, kPromptStyle, false},
        FailureCase{"forbidden_rate", Bytes(test::FrameHeader(0xF0)),
                    test::Prompt(text::kNotLayer3File), text::kCaptionError, kPromptStyle, false},
        FailureCase{"device_cannot_open", [](sim::SimPlatform& s) { s.device.openResult = 263; },
                    text::kDeviceCannotOpen, text::kCaptionInternalError, kDeviceStyle, true},
        FailureCase{"device_cannot_play", [](sim::SimPlatform& s) { s.device.playResult = 1; },
                    text::kDeviceCannotPlay, text::kCaptionInternalError, kDeviceStyle, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayTest, DeviceFailuresSendNoStopOrCloseAndKeepTheTitle) {
  AddTrack("/music/x.mp3", 30);
  sim.device.playResult = 1;
  Play(0);
  EXPECT_EQ(sim.device.log, (Strings{"open /music/x.mp3", "play"}));
  EXPECT_EQ(dlg.m_currentTitle, "x.mp3");
}

TEST_F(PlayTest, YesInThePromptRemovesTheEntryBeingPlayed) {
  AddTrack("/a.mp3", 30);
  dlg.AppendEntry("/gone.mp3");
  AddTrack("/c.mp3", 30);
  Play(2);  // c is current
  sim.boxes.Reply(IDYES);
  Play(1);
  EXPECT_EQ(Paths(), (Strings{"/a.mp3", "/c.mp3"}));
  EXPECT_EQ(Told().path, "/c.mp3");  // c, one row up, is still the current entry
  EXPECT_EQ(sim.window.caption(), "Quilo - NewList *");
}

TEST_F(PlayTest, ASecondPlayInsideThePromptOnlyStopsAndRefreshes) {
  dlg.AppendEntry("/gone.mp3");
  AddTrack("/b.mp3", 30);
  int busyInside = -1;
  sim.boxes.Reply(IDNO, [&] {
    sim.list.Select(1);
    dlg.OnPlay();
    busyInside = dlg.m_busy;
  });
  Play(0);
  EXPECT_EQ(busyInside, 1);
  EXPECT_EQ(sim.boxes.shown.size(), 1u);
  EXPECT_TRUE(sim.device.log.empty());  // b was never started
  Play(1);
  EXPECT_EQ(sim.device.log, (Strings{"open /b.mp3", "play"}));
  EXPECT_TRUE(sim.window.TimerRuns(TIMER_PROGRESS));
}

TEST_F(PlayTest, AReadErrorInsideTheProbeIsReportedAndClearsBusy) {
  sim.files.Add("/bad.wav", test::Layer3Wave("x")).failReadAt = 20;
  dlg.AppendEntry("/bad.wav");
  Play(0);
  ASSERT_EQ(sim.boxes.shown.size(), 1u);
  EXPECT_EQ(sim.boxes.shown[0].text, FileErrorReport(FileError("/bad.wav", EIO)));
  EXPECT_EQ(sim.boxes.shown[0].caption, text::kCaptionError);
  EXPECT_EQ(dlg.m_busy, 0);
  EXPECT_FALSE(sim.window.TimerRuns(TIMER_PROGRESS));
}

// A file on a share that stopped answering: the window's loop runs on while the player waits
// (the tray's call-back arrives), busy keeps the player's own work out, and after the bound the
// file is one that cannot be opened.
class StartedPlayTest : public test::StartedPlayerTest {};

TEST_F(StartedPlayTest, AFileWhoseReadsHangIsOneThatCannotBeOpened) {
  AddTrack("/share/hung.mp3", 30);
  sim.files.files["/share/hung.mp3"].readsHang = true;
  AddTrack("/b.mp3", 30);
  sim.waiter.bound = std::chrono::milliseconds(50);
  int busyWhileWaiting = -1;
  ASSERT_TRUE(sim.window.visible);
  sim.waiter.whileWaiting.push_back([&] {
    busyWhileWaiting = dlg.m_busy;
    sim.tray.Mouse(WM_RBUTTONUP);
    sim.tray.Mouse(WM_LBUTTONDOWN);
  });
  Play(0);
  EXPECT_EQ(busyWhileWaiting, 1);
  EXPECT_TRUE(sim.window.popups.empty()) << "no pop-up while busy";
  EXPECT_FALSE(sim.window.visible) << "the left click toggled the window meanwhile";
  ASSERT_EQ(sim.boxes.shown.size(), 1u);
  EXPECT_EQ(sim.boxes.shown[0].text, test::Prompt(text::kCannotOpenFile));
  EXPECT_EQ(dlg.m_busy, 0);
  EXPECT_EQ(sim.device.log, (Strings{"create"}));
  // The thread left hanging is not waited for: the next file plays at once.
  Play(1);
  EXPECT_TRUE(sim.window.TimerRuns(TIMER_PROGRESS));
  EXPECT_EQ(sim.device.log, (Strings{"create", "open /b.mp3", "play"}));
}

TEST_F(PlayTest, ARefusedTimerLeavesTheTrackSoundingButUntimed) {
  AddTrack("/a.mp3", 30);
  sim.window.refuseTimers = true;
  Play(0);
  EXPECT_EQ(sim.device.log, (Strings{"open /a.mp3", "play"}));
  // Sounding, the track is the current entry, but nothing times it.
  EXPECT_EQ(Told(), (NowPlayingState{false, true, true, true, true, "a.mp3", "/a.mp3", 30}));
}

}  // namespace
}  // namespace quilo
