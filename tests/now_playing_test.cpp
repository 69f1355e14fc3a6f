// What the desktop's media controls are told as tracks start, advance, end and stop, and what
// their calls do.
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
  void Remote(unsigned id) {
    sim.window.Deliver([id](WindowHandler& h) { h.OnRemoteCommand(id); });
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
  const NowPlayingState playingA{true, true, true, true, true, "a.mp3", "/m/a.mp3", 30};
  EXPECT_EQ(told(), (States{{false, false, true, true, true, "", "", 0}, playingA}));

  // Next stops the first track, then names the second entry before it runs (its length is known
  // once it plays).
  Command(ID_NEXT);
  EXPECT_EQ(told(), (States{told()[0],
                            playingA,
                            {false, true, true, true, true, "a.mp3", "/m/a.mp3", 30},
                            {false, true, true, true, true, "b.mp3", "/m/b.mp3", 0},
                            {true, true, true, true, true, "b.mp3", "/m/b.mp3", 20}}));

  // The track ends by itself and stays the current one; Stop leaves no current entry.
  TickAt(20 + 4 + 1);
  Command(ID_STOP);
  sim.boxes.Reply(IDYES);
  Command(ID_DELETE_ALL);
  ASSERT_EQ(told().size(), 8u);
  EXPECT_EQ(told()[5], (NowPlayingState{false, true, true, true, true, "b.mp3", "/m/b.mp3", 20}));
  EXPECT_EQ(told()[6], (NowPlayingState{false, false, true, true, true, "", "", 0}));
  EXPECT_EQ(told()[7], (NowPlayingState{}));
}

TEST_F(NowPlayingTest, APlayThatFailsEndsStoppedWithoutACurrentEntry) {
  sim.window.Start();
  AddTrack("/m/a.mp3", 30);
  sim.device.playResult = 1;
  sim.list.Select(0);
  Command(ID_PLAY);
  ASSERT_FALSE(told().empty());
  EXPECT_EQ(told().back(), (NowPlayingState{false, false, true, true, true, "", "", 0}));
  for (const NowPlayingState& state : told()) EXPECT_FALSE(state.playing);
}

// Each control is offered exactly where its call would play an entry, and the track told is
// always the current entry of the list as it is now.
TEST_F(NowPlayingTest, TheControlsOfferedAreTheOnesThatWouldPlay) {
  sim.window.Start();
  Remote(ID_NEXT);
  Remote(ID_PREV);
  EXPECT_EQ(dlg.m_current, 0);  // an empty list has nowhere to go
  EXPECT_TRUE(told().empty());

  AddTrack("/m/a.mp3", 30);
  AddTrack("/m/b.mp3", 20);
  AddTrack("/m/c.mp3", 10);
  dlg.RefreshMenuState();
  EXPECT_EQ(told().back(), (NowPlayingState{false, false, false, true, true, "", "", 0}));

  // From a fresh start Next plays the first entry: every state told names it.
  Remote(ID_NEXT);
  for (std::size_t i = 1; i < told().size(); ++i) EXPECT_EQ(told()[i].title, "a.mp3") << i;
  EXPECT_EQ(told().back(),
            (NowPlayingState{true, true, true, true, true, "a.mp3", "/m/a.mp3", 30}));

  // A click on no entry leaves Play possible while a track runs; Play then takes the current
  // entry, as Enter on its row would.
  sim.list.SetItemState(-1, {0, LVIS_SELECTED | LVIS_FOCUSED});
  sim.window.Deliver([](WindowHandler& h) { h.OnListClick(); });
  EXPECT_TRUE(told().back().canPlay);
  TickAt(5);
  Remote(ID_PLAY);
  EXPECT_EQ(dlg.GetSelectedEntry(), 0);
  EXPECT_EQ(dlg.ElapsedSeconds(), 0u);  // started again
  Remote(ID_STOP);
  Remote(ID_PLAY);
  EXPECT_TRUE(told().back().playing);

  // Deleting the entry above the current one keeps the track; deleting the current one leaves
  // none.
  sim.list.Select(1);
  Remote(ID_PLAY);
  sim.list.Select(0);
  Command(ID_DELETE);
  EXPECT_EQ(told().back(),
            (NowPlayingState{true, true, true, true, true, "b.mp3", "/m/b.mp3", 20}));
  sim.list.Select(0);
  Command(ID_DELETE);
  EXPECT_EQ(told().back(), (NowPlayingState{false, false, false, true, true, "", "", 0}));
}

TEST_F(NowPlayingTest, ANewlyOpenedListIsToldItsOwnEntryAtTheCurrentNumber) {
  test::WriteBytes(dir / "three.txt", "/n/x.mp3\n/n/y.mp3\n/n/w.mp3\n");
  test::WriteBytes(dir / "one.txt", "/n/z.mp3\n");
  sim.window.Start();
  AddTrack("/m/a.mp3", 30);
  AddTrack("/m/b.mp3", 20);
  AddTrack("/m/c.mp3", 10);
  Play(2);
  sim.fileDialogs.Choose(dir / "three.txt");
  Command(ID_LIST_OPEN);
  EXPECT_EQ(told().back(),
            (NowPlayingState{false, true, true, true, true, "w.mp3", "/n/w.mp3", 0}));
  // Beyond the end of a shorter list there is no current entry, no Play without a selection,
  // and no entry before it.
  sim.fileDialogs.Choose(dir / "one.txt");
  Command(ID_LIST_OPEN);
  sim.list.SetItemState(-1, {0, LVIS_SELECTED | LVIS_FOCUSED});
  sim.window.Deliver([](WindowHandler& h) { h.OnListClick(); });
  EXPECT_EQ(told().back(), (NowPlayingState{false, false, false, true, false, "", "", 0}));
  Remote(ID_PLAY);
  Remote(ID_PREV);
  EXPECT_EQ(dlg.m_current, 3);
  EXPECT_FALSE(told().back().playing);
  Remote(ID_NEXT);  // wraps round to the first entry
  EXPECT_EQ(told().back().title, "z.mp3");
}

}  // namespace
}  // namespace quilo
