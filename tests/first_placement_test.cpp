// The first show's placement from a damaged settings file, and the start-minimised timer against a
// show that comes first.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "res/ids.h"
#include "tests/player_fixture.h"

namespace quilo {
namespace {

// Left, top, width and height, as the settings file holds them.
using Frame = std::array<int, 4>;

Frame FrameOf(const Rect& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

using test::ReadBytes;
using test::WriteBytes;

class FirstPlacementTest : public test::PlayerTest {
 protected:
  void SetUp() override { sim.window.Attach(dlg, sim.boxes); }
  std::string Ini() const { return dir / "quilo.ini"; }
  PlayerSettings& settings() { return dlg.m_settingsDlg.m_settings; }
};

// The sim's desktop: one 1024 x 768 screen, and a window no smaller than 120 x 60.
TEST_F(FirstPlacementTest, OnlyAPlacementThatCannotBeUsedIsBroughtOntoTheDesktop) {
  struct Case {
    const char* name;
    std::string lines;  // the file's first four lines, or all of it
    Frame frame;        // the frame the window gets, and the file keeps
    std::vector<Rect> screens = {};
  } cases[] = {
      {"sane", "100\r\n50\r\n500\r\n400\r\n", {100, 50, 500, 400}},
      {"partly off the top left", "-20\r\n-5\r\n500\r\n400\r\n", {-20, -5, 500, 400}},
      {"larger than the screen", "100\r\n50\r\n100000\r\n250000\r\n", {100, 50, 1024, 768}},
      {"no size", "10\r\n20\r\n0\r\n-7\r\n", {10, 20, 120, 60}},
      {"letters", "x\r\n2y\r\nwide\r\n12px\r\n", {0, 2, 120, 60}},
      {"an empty file", "", {0, 0, 120, 60}},
      {"beyond the bottom right", "5000\r\n3000\r\n500\r\n400\r\n", {524, 368, 500, 400}},
      {"beyond the top left", "-2000\r\n-900\r\n500\r\n400\r\n", {0, 0, 500, 400}},
      {"at the largest numbers", "2147483647\r\n-2147483648\r\n464\r\n348\r\n", {560, 0, 464, 348}},
      {"on a second screen",
       "1500\r\n100\r\n3000\r\n400\r\n",
       {1500, 100, 2048, 400},
       {{0, 0, 1024, 768}, {1024, 0, 2048, 768}}},
      {"where no screen reaches",
       "100\r\n900\r\n300\r\n200\r\n",
       {100, 568, 300, 200},
       {{0, 0, 1024, 768}, {1024, 0, 2048, 1024}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::SimPlatform fresh;
    if (!c.screens.empty()) fresh.window.limits.workAreas = c.screens;
    CPlayerDlg player(fresh.Ports(dir / "quilo"));
    fresh.window.Attach(player, fresh.boxes);
    WriteBytes(Ini(), c.lines);
    fresh.window.Start();
    EXPECT_EQ(FrameOf(fresh.window.normal), c.frame);
    EXPECT_TRUE(fresh.window.visible);
    fresh.window.Deliver([](WindowHandler& h) { h.OnCancel(); });
    std::string kept;
    for (const int number : c.frame) kept += std::to_string(number) + "\r\n";
    EXPECT_EQ(ReadBytes(Ini()).substr(0, kept.size()), kept);
  }
}

TEST_F(FirstPlacementTest, AHiddenOrMaximisedStartKeepsTheUsablePlacementForTheNormalState) {
  for (const char* state : {"1", "2"}) {
    SCOPED_TRACE(state);
    sim::SimPlatform fresh;
    CPlayerDlg player(fresh.Ports(dir / "quilo"));
    fresh.window.Attach(player, fresh.boxes);
    WriteBytes(Ini(), std::string("0\r\n0\r\n0\r\n99999\r\n1\r\n0\r\n1\r\n4\r\n") + state + "\r\n");
    fresh.window.Start();
    const PlayerSettings& s = player.m_settingsDlg.m_settings;
    EXPECT_EQ((Frame{s.left, s.top, s.width, s.height}), (Frame{0, 0, 120, 768}));
    EXPECT_EQ(s.windowState, std::atoi(state));
  }
}

TEST_F(FirstPlacementTest, AShowBeforeTheStartMinimisedTimerKeepsTheWindowShown) {
  WriteBytes(Ini(), "100\r\n50\r\n500\r\n400\r\n1\r\n0\r\n1\r\n4\r\n1\r\n");
  sim.window.Start();
  ASSERT_TRUE(sim.window.TimerRuns(TIMER_START_MINIMIZED));
  // As a later launch asks.
  sim.window.ShowWindow(SW_RESTORE);
  sim.window.SetForeground();
  EXPECT_FALSE(sim.window.TimerRuns(TIMER_START_MINIMIZED));
  EXPECT_TRUE(sim.window.visible);
  EXPECT_FALSE(sim.window.IsIconic());
  EXPECT_EQ(settings().windowState, 0);
}

}  // namespace
}  // namespace quilo
