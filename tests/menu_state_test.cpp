// Tests of the menu refresh: what is grayed and what is checked.
#include <gtest/gtest.h>

#include <map>

#include "res/ids.h"
#include "tests/player_fixture.h"

namespace quilo {
namespace {

class MenuStateTest : public test::PlayerTest {
 protected:
  std::map<unsigned, bool>& enabled() { return sim.menuBar.enabled; }
};

TEST_F(MenuStateTest, GraysWhatCannotRunAndChecksTheSwitches) {
  dlg.RefreshMenuState();
  for (unsigned id : {ID_LIST_SAVE, ID_LIST_SAVE_AS, ID_LIST_OPEN_ADD, ID_PLAY, ID_DELETE, ID_STOP,
                      ID_DELETE_ALL}) {
    EXPECT_FALSE(enabled().at(id)) << id;
  }
  EXPECT_TRUE(sim.menuBar.checked.at(ID_CONTINUOUS));
  EXPECT_FALSE(sim.menuBar.checked.at(ID_TOPMOST));

  AddTrack("/a.mp3", 30);
  dlg.RefreshMenuState();
  EXPECT_TRUE(enabled().at(ID_LIST_SAVE_AS));  // an unnamed list can be saved as
  EXPECT_TRUE(enabled().at(ID_DELETE_ALL));
  EXPECT_FALSE(enabled().at(ID_LIST_SAVE));
  EXPECT_FALSE(enabled().at(ID_LIST_OPEN_ADD));

  Play(0);
  EXPECT_TRUE(enabled().at(ID_PLAY));
  EXPECT_TRUE(enabled().at(ID_STOP));
  // Deleting the entry leaves nothing selected: play and delete gray.
  dlg.OnDelete();
  EXPECT_FALSE(enabled().at(ID_PLAY));
  EXPECT_FALSE(enabled().at(ID_DELETE));
  EXPECT_FALSE(enabled().at(ID_STOP));
}

TEST_F(MenuStateTest, StopStaysAvailableAfterATrackEndsByItself) {
  dlg.m_settingsDlg.m_settings.continuous = 0;
  AddTrack("/a.mp3", 1);
  Play(0);
  TickAt(6);
  EXPECT_EQ(dlg.m_playTimer, 0u);
  dlg.RefreshMenuState();
  EXPECT_TRUE(enabled().at(ID_STOP));
  EXPECT_FALSE(sim.menuBar.checked.at(ID_CONTINUOUS));
}

}  // namespace
}  // namespace quilo
