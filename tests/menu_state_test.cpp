// Tests of the menu refresh (what is grayed and what is checked) and of the shortcut keys.
#include <gtest/gtest.h>

#include <map>

#include "res/ids.h"
#include "res/menu.h"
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

// Every key of the table runs its item's command when the item is enabled, and nothing while it
// is grayed.
struct KeyCase {
  const char* name;
  unsigned flags;
  unsigned key;
  bool enabled;  // the state set up has the command's item enabled
};

class KeyTest : public test::StartedPlayerTest, public ::testing::WithParamInterface<KeyCase> {
 protected:
  // What the commands can have changed, in one line.
  std::string Effects() {
    return "dialogs " + std::to_string(sim.fileDialogs.shown.size()) + ", settings " +
           std::to_string(sim.dialogs.settingsRuns) + ", entries " +
           std::to_string(sim.list.GetItemCount()) + ", end " +
           std::to_string(sim.window.endResult) + ", top " +
           std::to_string(dlg.m_settingsDlg.m_settings.topMost) + ", current " +
           std::to_string(dlg.m_current) + ", playing " + std::to_string(dlg.m_playTimer != 0) +
           ", saved " + std::to_string(std::filesystem::exists(dir / "l.txt"));
  }
};

TEST_P(KeyTest, RunsItsCommandUnlessItIsGrayed) {
  const KeyCase& c = GetParam();
  AddTrack("/m/a.mp3", 30);
  AddTrack("/m/b.mp3", 30);
  dlg.m_listName = "l.txt";
  dlg.m_listPath = dir / "l.txt";
  Play(1);
  // A selection other than the playing entry; none grays play and delete.
  if (c.enabled) {
    sim.list.Select(0);
  } else {
    sim.list.SetItemState(-1, {0, LVIS_SELECTED | LVIS_FOCUSED});
  }
  const std::string before = Effects();
  EXPECT_EQ(sim.window.PressKey(c.flags, c.key), c.enabled);
  if (c.enabled) {
    EXPECT_NE(Effects(), before);
  } else {
    EXPECT_EQ(Effects(), before);  // the track plays on
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTest,
                         ::testing::Values(KeyCase{"ctrl_a_add", FCONTROL, 'A', true},
                                           KeyCase{"ctrl_o_open", FCONTROL, 'O', true},
                                           KeyCase{"ctrl_r_settings", FCONTROL, 'R', true},
                                           KeyCase{"ctrl_s_save", FCONTROL, 'S', true},
                                           KeyCase{"delete", 0, VK_DELETE, true},
                                           KeyCase{"delete_grayed", 0, VK_DELETE, false},
                                           KeyCase{"ctrl_x_exit", FCONTROL, 'X', true},
                                           KeyCase{"ctrl_y_topmost", FCONTROL, 'Y', true},
                                           KeyCase{"ctrl_p_play", FCONTROL, 'P', true},
                                           KeyCase{"ctrl_p_grayed", FCONTROL, 'P', false},
                                           KeyCase{"ctrl_t_stop", FCONTROL, 'T', true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuStateTest, KeysDoNothingInsideABoxAndOtherKeysAreNotBound) {
  sim.window.Start();
  AddTrack("/m/a.mp3", 30);
  sim.list.Select(0);
  bool taken = true;
  sim.boxes.Reply(IDNO, [&] { taken = sim.window.PressKey(0, VK_DELETE); });
  sim.window.Deliver([](WindowHandler& h) { h.OnCommand(ID_DELETE_ALL); });  // "are you sure?"
  EXPECT_FALSE(taken);
  EXPECT_EQ(sim.list.GetItemCount(), 1);
  EXPECT_FALSE(sim.window.PressKey(FCONTROL, 'Q'));
  EXPECT_FALSE(sim.window.PressKey(0, 'A'));  // a letter alone types into nothing
  // DEL deletes as the menu item does: at once, without a question.
  EXPECT_TRUE(sim.window.PressKey(0, VK_DELETE));
  EXPECT_EQ(sim.list.GetItemCount(), 0);
  EXPECT_EQ(sim.boxes.shown.size(), 1u);
}

}  // namespace
}  // namespace quilo
