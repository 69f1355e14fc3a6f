// The tray icon's call-backs: the window toggle, the ignored messages, and the tray pop-up.
#include <gtest/gtest.h>

#include "tests/player_fixture.h"

namespace quilo {
namespace {

using Strings = std::vector<std::string>;

class TrayTest : public test::StartedPlayerTest {
 protected:
  std::int32_t WindowState() const { return dlg.m_settingsDlg.m_settings.windowState; }
  // Opens the tray pop-up and gives its items.
  Strings TrayPopup() {
    sim.tray.Mouse(WM_RBUTTONUP);
    return LastPopup();
  }
};

const Strings kSwitches = {"109 連続再生(&E) ✓", "106 常に手前表示(&Z)",  "-",
                           "1004 設定(&R)",      "32781 ﾊﾞｰｼﾞｮﾝ情報(&A)", "-",
                           "1002 終了(&X)"};

Strings WithSwitches(Strings head) {
  head.insert(head.end(), kSwitches.begin(), kSwitches.end());
  return head;
}

struct ToggleCase {
  const char* name;
  ShowCommand from;  // how the window was left before the click
  bool visible;      // after the click
  unsigned state;
  std::int32_t windowState;
};

class TrayToggleTest : public TrayTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(TrayToggleTest, ALeftClickTogglesTheWindow) {
  const ToggleCase& c = GetParam();
  sim.window.UserMove(40, 30);
  sim.window.ShowWindow(c.from);
  const int foreground = sim.window.foregroundRequests;
  sim.tray.Mouse(WM_LBUTTONDOWN);
  EXPECT_EQ(sim.window.visible, c.visible);
  EXPECT_EQ(sim.window.state, c.state);
  EXPECT_EQ(WindowState(), c.windowState);
  EXPECT_EQ(sim.window.foregroundRequests, foreground + 1);
  EXPECT_GT(sim.window.updates, 0);
  // A second click undoes it, into the normal placement whatever the state was before.
  sim.tray.Mouse(WM_LBUTTONDOWN);
  EXPECT_EQ(sim.window.visible, !c.visible);
  EXPECT_EQ(WindowState(), c.windowState == 1 ? 0 : 1);
  EXPECT_EQ(dlg.m_settingsDlg.m_settings.left, 40);
}

INSTANTIATE_TEST_SUITE_P(
    From, TrayToggleTest,
    ::testing::Values(ToggleCase{"hidden", SW_MINIMIZE, true, SIZE_RESTORED, 0},
                      ToggleCase{"shown", SW_SHOWNORMAL, false, SIZE_MINIMIZED, 1},
                      ToggleCase{"maximised", SW_SHOWMAXIMIZED, false, SIZE_MINIMIZED, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrayTest, OnlyTheLeftPressAndTheRightReleaseOfIcon111DoAnything) {
  struct Case {
    unsigned message, icon, mouse;
  } ignored[] = {
      {WM_TRAYNOTIFY, TRAY_ICON_ID, WM_LBUTTONUP},
      {WM_TRAYNOTIFY, TRAY_ICON_ID, WM_LBUTTONDBLCLK},
      {WM_TRAYNOTIFY, TRAY_ICON_ID, WM_MOUSEMOVE},
      {WM_TRAYNOTIFY, TRAY_ICON_ID, WM_RBUTTONDOWN},
      {WM_TRAYNOTIFY, TRAY_ICON_ID, WM_MBUTTONUP},
      {WM_TRAYNOTIFY, 112, WM_LBUTTONDOWN},
      {WM_TRAYNOTIFY, 0, WM_RBUTTONUP},
      {WM_TRAYNOTIFY + 1, TRAY_ICON_ID, WM_LBUTTONDOWN},
  };
  const std::size_t shows = sim.window.shows.size();
  for (const Case& c : ignored) sim.window.PostMessage(c.message, c.icon, c.mouse);
  EXPECT_EQ(sim.window.shows.size(), shows);
  EXPECT_TRUE(sim.window.visible);
  EXPECT_EQ(WindowState(), 0);
  EXPECT_TRUE(sim.window.popups.empty());
  // The same icon's own messages do act.
  sim.window.PostMessage(WM_TRAYNOTIFY, TRAY_ICON_ID, WM_RBUTTONUP);
  EXPECT_EQ(sim.window.popups.size(), 1u);
  sim.window.PostMessage(WM_TRAYNOTIFY, TRAY_ICON_ID, WM_LBUTTONDOWN);
  EXPECT_FALSE(sim.window.visible);
}

TEST_F(TrayTest, WhilePlayWaitsInABoxTheRightClickOpensNothingButTheLeftClickToggles) {
  AddEntries({"/gone.mp3"});
  sim.list.Select(0);
  sim.boxes.Reply(IDNO, [&] {
    sim.tray.Mouse(WM_RBUTTONUP);
    EXPECT_TRUE(sim.window.popups.empty());
    sim.tray.Mouse(WM_LBUTTONDOWN);
    EXPECT_FALSE(sim.window.visible);
  });
  Deliver([](CPlayerDlg& d) { d.OnPlay(); });
  ASSERT_EQ(sim.boxes.shown.size(), 1u);
  EXPECT_EQ(sim.boxes.shown[0].text, test::Prompt(text::kPlayFileNotFound));
  // No longer busy.
  EXPECT_EQ(TrayPopup(),
            WithSwitches({"32779 ﾘｽﾄを開く(&O)", "-", "1001 再生(&P) - [gone.mp3]", "-"}));
}

TEST_F(TrayTest, ThePopUpOffersWhatCanRunAndNamesTheEntries) {
  struct Case {
    const char* name;
    Strings entries;
    int play;    // the entry played first, or -1
    int select;  // the entry selected afterwards, -1: none, -2: as playing left it
    Strings items;
  } cases[] = {
      {"nothing to play", {}, -1, -1, WithSwitches({"32779 ﾘｽﾄを開く(&O)", "-"})},
      {"a selection",
       {"/m/a.mp3", "/m/b.mp3"},
       -1,
       1,
       WithSwitches({"32779 ﾘｽﾄを開く(&O)", "-", "1001 再生(&P) - [b.mp3]", "-"})},
      {"the first of three playing",
       {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"},
       0,
       -2,
       WithSwitches({"32779 ﾘｽﾄを開く(&O)", "-", "1001 再生(&P) - [a.mp3]", "110 停止(&S)", "-",
                     "113 前へ(&V) - [c.mp3]", "114 次へ(&N) - [b.mp3]", "-"})},
      {"the last of three current, nothing selected",
       {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"},
       2,
       -1,
       WithSwitches({"32779 ﾘｽﾄを開く(&O)", "-", "110 停止(&S)", "-", "113 前へ(&V) - [b.mp3]",
                     "114 次へ(&N) - [a.mp3]", "-"})},
      {"one entry playing",
       {"/m/a.mp3"},
       0,
       -1,
       WithSwitches({"32779 ﾘｽﾄを開く(&O)", "-", "110 停止(&S)", "-", "113 前へ(&V) - [a.mp3]",
                     "114 次へ(&N) - [a.mp3]", "-"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dlg.OnStop();
    sim.list.DeleteAllItems();
    for (const std::string& path : c.entries) AddTrack(path, 30);
    if (c.play >= 0) Play(c.play);
    if (c.select >= 0) sim.list.Select(c.select);
    if (c.select == -1) sim.list.SetItemState(-1, {0, LVIS_SELECTED | LVIS_FOCUSED});
    EXPECT_EQ(TrayPopup(), c.items);
  }
}

TEST_F(TrayTest, ThePopUpOpensAtTheCursorWithTheWindowInFrontAndMarksTheSwitches) {
  sim.window.cursor = {1200, 5};
  dlg.m_settingsDlg.m_settings.continuous = 0;
  dlg.m_settingsDlg.m_settings.topMost = 1;
  const int foreground = sim.window.foregroundRequests;
  const Strings items = TrayPopup();
  const sim::ShownPopup& shown = sim.window.popups.back();
  EXPECT_EQ(shown.point.x, 1200);
  EXPECT_EQ(shown.point.y, 5);
  EXPECT_EQ(shown.flags, TPM_LEFTALIGN | TPM_RIGHTBUTTON);
  EXPECT_EQ(sim.window.foregroundRequests, foreground + 1);
  EXPECT_EQ(items[2], "109 連続再生(&E)");
  EXPECT_EQ(items[3], "106 常に手前表示(&Z) ✓");
}

TEST_F(TrayTest, PreviousAndNextPlayTheEntriesTheyName) {
  for (const char* path : {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}) AddTrack(path, 30);
  struct Case {
    unsigned choose;
    int current;  // afterwards
  } cases[] = {{ID_NEXT, 2}, {ID_NEXT, 3}, {ID_NEXT, 1}, {ID_PREV, 3}, {ID_PREV, 2}};
  Play(0);
  for (const Case& c : cases) {
    sim.window.ChoosePopupItem(c.choose);
    const Strings items = TrayPopup();
    const std::string named = items[c.choose == ID_NEXT ? 6 : 5];
    EXPECT_EQ(dlg.m_current, c.current) << named;
    EXPECT_EQ(named.substr(named.find('[') + 1, 5), dlg.m_currentTitle);
    EXPECT_EQ(dlg.m_playTimer, 1u);
  }
  // Dismissed, the pop-up sends nothing.
  sim.window.ChoosePopupItem(std::nullopt);
  TrayPopup();
  EXPECT_EQ(dlg.m_current, 2);
}

TEST_F(TrayTest, WithoutATrayAMinimisedWindowStaysOnTheTaskbar) {
  sim.tray.hasTray = false;
  sim.window.ShowWindow(SW_MINIMIZE);
  EXPECT_TRUE(sim.window.visible);
  EXPECT_TRUE(sim.window.IsIconic());
  EXPECT_EQ(WindowState(), 1);
  sim.window.ShowWindow(SW_RESTORE);
  EXPECT_EQ(WindowState(), 0);
}

TEST_F(TrayTest, AWindowInTheTrayComesBackToTheTaskbarWhenTheTrayGoes) {
  sim.window.ShowWindow(SW_MINIMIZE);
  EXPECT_FALSE(sim.window.visible);
  sim.tray.LoseTray();
  EXPECT_TRUE(sim.window.visible);
  EXPECT_TRUE(sim.window.IsIconic());
  EXPECT_EQ(WindowState(), 1);
}

TEST_F(TrayTest, TheCloseSequenceDestroysThePopUpMenu) {
  EXPECT_TRUE(dlg.m_popup.Exists());
  sim.window.Deliver([](WindowHandler& h) { h.OnCancel(); });
  EXPECT_FALSE(dlg.m_popup.Exists());
  EXPECT_FALSE(sim.tray.present);
}

}  // namespace
}  // namespace quilo
