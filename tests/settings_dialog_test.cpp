// Tests of the settings dialog's logic and the settings and version commands.
#include <gtest/gtest.h>

#include <functional>

#include "tests/player_fixture.h"

namespace quilo {
namespace {

using View = sim::SimSettingsView;

class SettingsDialogTest : public test::PlayerTest {
 protected:
  std::int32_t& gap() { return dlg.m_settingsDlg.m_settings.gapSeconds; }

  // Runs the settings command with the user's actions inside the open dialog.
  void RunSettings(std::function<void(View&, SettingsDialogHandler&)> user) {
    sim.dialogs.settingsScript = std::move(user);
    dlg.OnSettings();
  }
};

TEST_F(SettingsDialogTest, ShowsTheGapWithItsRangeAndLimit) {
  gap() = 25;
  View seen;
  RunSettings([&](View& view, SettingsDialogHandler& h) {
    seen = view;
    h.OnOK(view);
  });
  EXPECT_EQ(seen.edit, "25");
  EXPECT_EQ(seen.range, std::make_pair(0, 9));
  EXPECT_EQ(seen.limit, 1);
  EXPECT_EQ(gap(), 25);  // shown, not re-read
  EXPECT_EQ(dlg.m_settingsDlg.m_active, 0);
}

TEST_F(SettingsDialogTest, TypingChangesTheLiveGapAndOkKeepsIt) {
  std::int32_t whileOpen = -1;
  RunSettings([&](View& view, SettingsDialogHandler& h) {
    view.Type("7");
    whileOpen = gap();
    h.OnOK(view);
  });
  EXPECT_EQ(whileOpen, 7);
  EXPECT_EQ(gap(), 7);
}

TEST_F(SettingsDialogTest, EveryWayOfCancellingPutsTheGapBack) {
  using End = void (SettingsDialogHandler::*)(SettingsDialogView&);
  for (End end : {&SettingsDialogHandler::OnCancel, &SettingsDialogHandler::OnClose}) {
    dlg.m_settingsDlg.m_settings.reserved = 1;
    RunSettings([&](View& view, SettingsDialogHandler& h) {
      view.Type("7");
      dlg.m_settingsDlg.m_settings.reserved = 0;
      (h.*end)(view);
    });
    EXPECT_EQ(gap(), 4);
    EXPECT_EQ(dlg.m_settingsDlg.m_settings.reserved, 1);
    EXPECT_EQ(dlg.m_settingsDlg.m_active, 0);
  }
}

TEST_F(SettingsDialogTest, AnEmptiedOrNonNumericEditStoresZero) {
  for (const char* typed : {"", "x"}) {
    gap() = 4;
    RunSettings([&](View& view, SettingsDialogHandler& h) {
      view.Type(typed);
      h.OnOK(view);
    });
    EXPECT_EQ(gap(), 0) << typed;
  }
}

TEST_F(SettingsDialogTest, ADialogThatCannotBeShownLeavesTheRecord) {
  sim.dialogs.failCreate = true;
  dlg.OnSettings();
  EXPECT_EQ(gap(), 4);
}

TEST_F(SettingsDialogTest, ALoweredGapEndsARunningTrackAtTheNextTick) {
  AddTrack("/t.mp3", 60);
  dlg.m_settingsDlg.m_settings.continuous = 0;
  Play(0);
  RunSettings([&](View& view, SettingsDialogHandler& h) {
    TickAt(62);
    EXPECT_NE(dlg.m_playTimer, 0u);
    view.Type("1");
    TickAt(62);
    EXPECT_EQ(dlg.m_playTimer, 0u);
    h.OnOK(view);
  });
}

TEST_F(SettingsDialogTest, VersionRunsTheVersionBox) {
  dlg.OnVersion();
  EXPECT_EQ(sim.dialogs.versionRuns, 1);
}

}  // namespace
}  // namespace quilo
