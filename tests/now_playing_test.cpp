// What the desktop's media controls are told as tracks start, advance, end and stop.
#include <gtest/gtest.h>

#include "res/ids.h"
#include "tests/player_fixture.h"

namespace quilo {
namespace {

using States = std::vector<NowPlayingState>;

class NowPlayingTest : public test::PlayerTest {
 protected:
  void Command(unsigned id) {
    sim.window.Deliver([id](WindowHandler& h) { h.OnCommand(id); });
  }
  const States& told() const { return sim.nowPlaying.told; }
};

TEST_F(NowPlayingTest, EachChangeIsToldOnceAndTicksTellNothing) {
  sim.window.Start();
  AddTrack("/m/a.mp3", 30);
  AddTrack("/m/b.mp3", 20);
  dlg.m_settingsDlg.m_settings.continuous = 0;
  EXPECT_TRUE(told().empty());  // nothing has changed since the start

  sim.list.Select(0);
  sim.window.Deliver([](WindowHandler& h) { h.OnListClick(); });
  Command(ID_PLAY);
  TickAt(1);
  TickAt(2);
  const NowPlayingState playingA{true, true, true, "a.mp3", "/m/a.mp3", 30};
  EXPECT_EQ(told(), (States{{false, false, true, "", "", 0}, playingA}));

  // Next stops the first track, then the second runs: no state in between is told.
  Command(ID_NEXT);
  const NowPlayingState playingB{true, true, true, "b.mp3", "/m/b.mp3", 20};
  EXPECT_EQ(told(),
            (States{told()[0], playingA, {false, true, true, "a.mp3", "/m/a.mp3", 30}, playingB}));

  // The track ends by itself and stays the current one; Stop leaves no current entry.
  TickAt(20 + 4 + 1);
  Command(ID_STOP);
  sim.boxes.Reply(IDYES);
  Command(ID_DELETE_ALL);
  ASSERT_EQ(told().size(), 7u);
  EXPECT_EQ(told()[4], (NowPlayingState{false, true, true, "b.mp3", "/m/b.mp3", 20}));
  EXPECT_EQ(told()[5], (NowPlayingState{false, false, true, "", "", 0}));
  EXPECT_EQ(told()[6], (NowPlayingState{}));
}

TEST_F(NowPlayingTest, APlayThatFailsEndsStoppedWithoutACurrentEntry) {
  sim.window.Start();
  AddTrack("/m/a.mp3", 30);
  sim.device.playResult = 1;
  sim.list.Select(0);
  Command(ID_PLAY);
  ASSERT_FALSE(told().empty());
  EXPECT_EQ(told().back(), (NowPlayingState{false, false, true, "", "", 0}));
  for (const NowPlayingState& state : told()) EXPECT_FALSE(state.playing);
}

}  // namespace
}  // namespace quilo
