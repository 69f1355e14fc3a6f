// Tests of the main window's life: first show, placement, close, Esc, Exit and commands.
#include <gtest/gtest.h>

#include "platform/base/file_error.h"
#include "res/ids.h"
#include "tests/player_fixture.h"

namespace quilo {
namespace {

using Strings = std::vector<std::string>;
using test::ReadBytes;
using test::WriteBytes;

class WindowTest : public test::PlayerTest {
 protected:
  // The player's own start: no tray icon added by the fixture.
  void SetUp() override { sim.window.Attach(dlg, sim.boxes); }

  PlayerSettings& settings() { return dlg.m_settingsDlg.m_settings; }
  std::string Ini() const { return dir / "quilo.ini"; }
  std::vector<int> Widths() const {
    return {sim.list.GetColumnWidth(0), sim.list.GetColumnWidth(1), sim.list.GetColumnWidth(2)};
  }
  // A settings file with the given window state and placement, the rest defaults.
  void WriteIni(int state, const std::string& widths = "320\r\n64\r\n64\r\n") {
    WriteBytes(Ini(), "100\r\n50\r\n500\r\n400\r\n1\r\n0\r\n1\r\n4\r\n" + std::to_string(state) +
                          "\r\n/l.txt\r\n/a.mp3\r\n" + widths);
  }
};

// The defaults are written while the window shows and awaited at the first timer, with the
// values of the first show: a move in between is the close's to record.
TEST_F(WindowTest, TheFirstRunWritesTheDefaultsAsTheWindowShowsAndPlacesIt) {
  sim.window.Start();
  EXPECT_EQ(dlg.m_iniPath, Ini());
  ASSERT_EQ(sim.window.timers.at(TIMER_SAVE_DEFAULTS), 0u);
  sim.window.UserMove(30, 40);
  sim.window.Deliver([](WindowHandler& h) { h.OnTimer(TIMER_SAVE_DEFAULTS); });
  EXPECT_FALSE(sim.window.TimerRuns(TIMER_SAVE_DEFAULTS));
  EXPECT_EQ(ReadBytes(Ini()),
            "0\r\n0\r\n464\r\n348\r\n1\r\n0\r\n1\r\n4\r\n0\r\n\r\n\r\n320\r\n64\r\n64\r\n");
  sim.window.UserMove(0, 0);
  ASSERT_EQ(sim.list.columns.size(), 3u);
  EXPECT_EQ(sim.list.columns[0].heading, "ファイル名");
  EXPECT_EQ(sim.list.columns[1].heading, "時間");
  EXPECT_EQ(sim.list.columns[2].heading, "BitRate");
  EXPECT_EQ(Widths(), (std::vector<int>{320, 64, 64}));
  EXPECT_TRUE(sim.window.visible);
  EXPECT_EQ(sim.window.GetWindowRect().right, 464);
  EXPECT_EQ(sim.window.iconId, IDR_MAINICON);
  EXPECT_EQ(dlg.m_holdState, 0);
  EXPECT_TRUE(sim.tray.present);
  EXPECT_EQ(sim.tray.Tip(), "Quilo");
  EXPECT_EQ(sim.device.log, (Strings{"create"}));
  // The list fills the client area.
  EXPECT_EQ(sim.list.placement.right, 464 - 2 * sim::SimWindow::kFrame);
}

TEST_F(WindowTest, TheFirstShowAppliesTheSavedPlacementAndPaths) {
  WriteIni(0);
  sim.window.Start();
  EXPECT_EQ(sim.window.normal.left, 100);
  EXPECT_EQ(sim.window.normal.top, 50);
  EXPECT_EQ(sim.window.normal.right, 600);
  EXPECT_EQ(sim.window.normal.bottom, 450);
  EXPECT_EQ(dlg.m_listPath, "/l.txt");
  EXPECT_EQ(dlg.m_lastAddPath, "/a.mp3");
  EXPECT_EQ(dlg.m_listName, "");  // the list itself starts unnamed
  EXPECT_EQ(sim.window.zOrder, ZOrder::HWND_TOP);
}

TEST_F(WindowTest, TheColumnWidthRuleLooksAtTheFirstWidthOnly) {
  struct Case {
    std::string lines;
    std::vector<int> widths;
  } cases[] = {
      {"0\r\n100\r\n100\r\n", {320, 64, 64}},
      {"200\r\n0\r\n77\r\n", {200, 0, 77}},
      {"", {320, 64, 64}},  // an 11-line file
  };
  for (const Case& c : cases) {
    sim::SimPlatform fresh;
    CPlayerDlg player(fresh.Ports(dir / "quilo"));
    fresh.window.Attach(player, fresh.boxes);
    WriteIni(0, c.lines);
    fresh.window.Start();
    EXPECT_EQ((std::vector<int>{fresh.list.GetColumnWidth(0), fresh.list.GetColumnWidth(1),
                                fresh.list.GetColumnWidth(2)}),
              c.widths);
  }
}

TEST_F(WindowTest, StartingMinimisedPlacesHiddenThenMinimisesToTheTray) {
  WriteIni(1);
  sim.window.Start();
  EXPECT_FALSE(sim.window.visible);
  EXPECT_EQ(sim.window.timers.at(TIMER_START_MINIMIZED), 700u);
  sim.window.Deliver([](WindowHandler& h) { h.OnTimer(TIMER_START_MINIMIZED); });
  EXPECT_FALSE(sim.window.visible);
  EXPECT_TRUE(sim.window.IsIconic());
  EXPECT_EQ(settings().windowState, 1);
  EXPECT_FALSE(sim.window.TimerRuns(TIMER_START_MINIMIZED));
  EXPECT_EQ(settings().left, 100);  // the placement survives
}

TEST_F(WindowTest, StartingMaximisedKeepsTheNormalPlacementForTheRestore) {
  WriteIni(2);
  sim.window.Start();
  EXPECT_TRUE(sim.window.IsZoomed());
  EXPECT_EQ(settings().windowState, 2);
  EXPECT_EQ(settings().width, 500);
  sim.window.UserMove(300, 300);  // ignored while maximised
  EXPECT_EQ(settings().left, 100);
  sim.window.ShowWindow(SW_RESTORE);
  EXPECT_EQ(settings().windowState, 0);
  EXPECT_EQ(settings().left, 100);
  EXPECT_EQ(settings().width, 500);
}

TEST_F(WindowTest, MovesSizesAndMinimisingAreRecorded) {
  sim.window.Start();
  sim.window.UserMove(-20, -5);
  EXPECT_EQ(settings().left, -20);
  EXPECT_EQ(settings().top, -5);
  sim.window.UserResize(600, 500);
  EXPECT_EQ(settings().width, 600);
  EXPECT_EQ(settings().height, 500);
  sim.window.ShowWindow(SW_MINIMIZE);
  EXPECT_EQ(settings().windowState, 1);
  EXPECT_FALSE(sim.window.visible);  // minimised means hidden in the tray
  EXPECT_EQ(settings().width, 600);
  sim.window.ShowWindow(SW_RESTORE);
  EXPECT_EQ(settings().windowState, 0);
  sim.window.ShowWindow(SW_SHOWMAXIMIZED);
  EXPECT_EQ(settings().windowState, 2);
  EXPECT_EQ(settings().width, 600);
}

// The close sequence itself, as the session's end runs it: nobody is asked.
TEST_F(WindowTest, TheCloseSequenceAsksNothingAndSavesTheSettings) {
  sim.window.Start();
  AddTrack("/a.mp3", 30);
  Play(0);
  dlg.m_modified = 1;
  sim.window.ShowWindow(SW_SHOWMAXIMIZED);
  sim.window.Deliver([](WindowHandler& h) { h.OnCancel(); });
  EXPECT_TRUE(sim.boxes.shown.empty());
  EXPECT_EQ(sim.window.endResult, IDCANCEL);
  EXPECT_EQ(dlg.m_playTimer, 0u);
  EXPECT_FALSE(sim.tray.present);
  EXPECT_EQ(sim.device.log.back(), "destroy");
  // The state at the close is saved, and the window is back in the normal state.
  EXPECT_EQ(ReadBytes(Ini()).substr(0, 31), "0\r\n0\r\n464\r\n348\r\n1\r\n0\r\n1\r\n4\r\n2\r\n");
  EXPECT_EQ(sim.window.state, SIZE_RESTORED);
  EXPECT_EQ(settings().windowState, 2);
}

struct CloseCase {
  const char* name;
  unsigned command;  // 0: the close box (and Esc), else the command sent
  bool modified;
  int answer;
  bool closes;
};

class CloseTest : public WindowTest, public ::testing::WithParamInterface<CloseCase> {};

// The close box, Esc, Exit and the media controls' Quit all leave the same way.
TEST_P(CloseTest, AsksAboutUnsavedChangesThenSavesTheSettings) {
  const CloseCase& c = GetParam();
  sim.window.Start();
  const std::string before = ReadBytes(Ini());
  dlg.m_modified = c.modified;
  sim.window.UserMove(200, 100);
  sim.boxes.Reply(c.answer);
  if (c.command == 0) {
    sim.window.Deliver([](WindowHandler& h) { h.OnClose(); });
  } else {
    sim.window.Deliver([&c](WindowHandler& h) { h.OnCommand(c.command); });
  }
  EXPECT_EQ(sim.boxes.shown.size(), c.modified ? 1u : 0u);
  EXPECT_EQ(sim.window.endResult, c.closes ? IDCANCEL : 0);
  EXPECT_FALSE(sim.window.Quitting());
  EXPECT_EQ(sim.tray.present, !c.closes);
  EXPECT_EQ(dlg.m_holdState, c.closes ? 1 : 0);
  // Yes offers save-as first, whether or not it is then confirmed.
  EXPECT_EQ(sim.fileDialogs.shown.size(), c.answer == IDYES && c.modified ? 1u : 0u);
  if (c.closes) {
    EXPECT_EQ(ReadBytes(Ini()).substr(0, 10), "200\r\n100\r\n");
  } else {
    EXPECT_EQ(ReadBytes(Ini()), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseTest,
                         ::testing::Values(CloseCase{"unmodified", 0, false, IDOK, true},
                                           CloseCase{"cancel", 0, true, IDCANCEL, false},
                                           CloseCase{"no", 0, true, IDNO, true},
                                           CloseCase{"yes", 0, true, IDYES, true},
                                           CloseCase{"exit_unmodified", ID_EXIT, false, IDOK, true},
                                           CloseCase{"exit_cancel", ID_EXIT, true, IDCANCEL, false},
                                           CloseCase{"exit_no", ID_EXIT, true, IDNO, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheCloseCompletes) {
  sim.window.Start();
  AddTrack("/a.mp3", 30);
  Play(0);
  std::filesystem::remove(Ini());
  std::filesystem::create_directory(Ini());
  sim.window.Deliver([](WindowHandler& h) { h.OnCancel(); });
  ASSERT_EQ(sim.boxes.shown.size(), 1u);
  EXPECT_EQ(sim.boxes.shown[0].text, FileErrorReport(FileError(Ini(), EISDIR)));
  EXPECT_EQ(sim.window.endResult, IDCANCEL);
  EXPECT_EQ(dlg.m_playTimer, 0u);
  EXPECT_FALSE(sim.tray.present);
  EXPECT_EQ(sim.device.log.back(), "destroy");
}

TEST_F(WindowTest, APlaylistThatCannotBeSavedAtTheCloseKeepsTheWindowOpen) {
  sim.window.Start();
  AddEntries({"/a.mp3"});
  dlg.m_modified = 1;
  sim.boxes.Reply(IDYES);
  sim.fileDialogs.Choose(dir / "gone/list.txt");
  sim.window.Deliver([](WindowHandler& h) { h.OnClose(); });
  ASSERT_EQ(sim.boxes.shown.size(), 2u);
  EXPECT_EQ(sim.boxes.shown[1].text, FileErrorReport(FileError(dir / "gone/list.txt", ENOENT)));
  EXPECT_EQ(sim.window.endResult, 0);
  EXPECT_TRUE(sim.tray.present);
  EXPECT_EQ(Paths(), (Strings{"/a.mp3"}));
}

TEST_F(WindowTest, AnInstalledPlayerKeepsItsSettingsInTheConfigFolder) {
  sim::SimPlatform installed;
  CPlayerDlg player(installed.Ports(dir / "usr/bin/quilo", dir / "home/.config"));
  installed.window.Attach(player, installed.boxes);
  installed.window.Start();
  installed.window.Deliver([](WindowHandler& h) { h.OnTimer(TIMER_SAVE_DEFAULTS); });
  const std::string ini = dir / "home/.config/quilo/quilo.ini";
  EXPECT_EQ(ReadBytes(ini),
            "0\r\n0\r\n464\r\n348\r\n1\r\n0\r\n1\r\n4\r\n0\r\n\r\n\r\n320\r\n64\r\n64\r\n");
  player.m_settingsDlg.m_settings.gapSeconds = 7;
  installed.window.Deliver([](WindowHandler& h) { h.OnCancel(); });
  EXPECT_EQ(installed.window.endResult, IDCANCEL);
  EXPECT_EQ(ReadBytes(ini).substr(0, 31), "0\r\n0\r\n464\r\n348\r\n1\r\n0\r\n1\r\n7\r\n0\r\n");
  EXPECT_TRUE(installed.boxes.shown.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "usr"));
}

TEST_F(WindowTest, ATimerThatCannotBeKilledClosesTheWindowThroughTheCloseSequence) {
  sim.window.Start();
  AddTrack("/a.mp3", 30);
  Play(0);
  sim.window.failKill = true;
  sim.window.Deliver([](WindowHandler& h) { h.OnCommand(ID_STOP); });
  EXPECT_EQ(sim.window.closeRequests, 1);
  EXPECT_EQ(sim.boxes.shown.size(), 1u);  // the timer error only: the nested stop found nothing
  EXPECT_EQ(sim.window.endResult, IDCANCEL);
}

TEST_F(WindowTest, EnterAndDoubleClickPlayTheSelectedEntry) {
  sim.window.Start();
  AddTrack("/a.mp3", 30);
  sim.list.Select(0);
  sim.window.Deliver([](WindowHandler& h) { h.OnOK(); });
  EXPECT_EQ(dlg.m_current, 1);
  EXPECT_EQ(sim.window.endResult, 0);  // Enter never ends the window
  dlg.OnStop();
  sim.window.Deliver([](WindowHandler& h) { h.OnListDblClk(); });
  EXPECT_EQ(dlg.m_current, 1);
  sim.window.Deliver([](WindowHandler& h) { h.OnKeyUp('A'); });
  EXPECT_EQ(sim.device.log.size(), 7u);  // create, two starts and one stop
}

TEST_F(WindowTest, AColumnDragStoresTheHeadersWidths) {
  sim.window.Start();
  sim.list.SetColumnWidth(0, 250);
  sim.list.SetColumnWidth(2, 90);
  sim.window.Deliver([](WindowHandler& h) { h.OnHeaderEndTrack(); });
  EXPECT_EQ(settings().columnWidths, (std::array<std::int32_t, 3>{250, 64, 90}));
}

TEST_F(WindowTest, CommandsReachTheirHandlers) {
  sim.window.Start();
  AddTrack("/a.mp3", 30);
  sim.list.Select(0);
  sim.window.Deliver([](WindowHandler& h) { h.OnCommand(ID_PLAY); });
  EXPECT_EQ(dlg.m_current, 1);
  sim.window.Deliver([](WindowHandler& h) { h.OnCommand(ID_STOP); });
  EXPECT_EQ(dlg.m_current, 0);
  sim.window.Deliver([](WindowHandler& h) { h.OnCommand(ID_VERSION); });
  EXPECT_EQ(sim.dialogs.versionRuns, 1);
  sim.window.Deliver([](WindowHandler& h) { h.OnCommand(ID_SETTINGS); });
  EXPECT_EQ(sim.dialogs.settingsRuns, 1);
  sim.window.Deliver([](WindowHandler& h) { h.OnCommand(ID_ADD_FILE); });
  EXPECT_EQ(sim.fileDialogs.shown.size(), 1u);
  sim.window.Deliver([](WindowHandler& h) { h.OnCommand(ID_DELETE); });
  EXPECT_EQ(sim.list.GetItemCount(), 0);
}

}  // namespace
}  // namespace quilo

namespace quilo {
namespace {

TEST_F(WindowTest, AnUnreadableSettingsFileEndsTheFirstShowButLeavesTheWindowUsable) {
  std::filesystem::create_directory(Ini());
  sim.window.Start();
  ASSERT_EQ(sim.boxes.shown.size(), 1u);
  EXPECT_EQ(sim.boxes.shown[0].text, FileErrorReport(FileError(Ini(), EISDIR)));
  EXPECT_TRUE(sim.window.visible);
  EXPECT_EQ(dlg.m_firstShow, 0);  // not tried again
  EXPECT_EQ(dlg.m_holdState, 1);
}

}  // namespace
}  // namespace quilo

namespace quilo {
namespace {

TEST_F(WindowTest, TheSwitchesToggleAndMarkTheirItems) {
  sim.window.Start();
  sim.window.Deliver([](WindowHandler& h) { h.OnCommand(ID_TOPMOST); });
  EXPECT_EQ(settings().topMost, 1);
  EXPECT_EQ(sim.window.zOrder, ZOrder::HWND_TOPMOST);
  EXPECT_TRUE(sim.menuBar.checked.at(ID_TOPMOST));
  EXPECT_EQ(settings().left, 0);  // neither moved nor sized
  EXPECT_EQ(settings().width, 464);
  sim.window.Deliver([](WindowHandler& h) { h.OnCommand(ID_TOPMOST); });
  EXPECT_EQ(settings().topMost, 0);
  EXPECT_EQ(sim.window.zOrder, ZOrder::HWND_NOTOPMOST);
  sim.window.Deliver([](WindowHandler& h) { h.OnCommand(ID_CONTINUOUS); });
  EXPECT_EQ(settings().continuous, 0);
  EXPECT_FALSE(sim.menuBar.checked.at(ID_CONTINUOUS));
  sim.window.Deliver([](WindowHandler& h) { h.OnCommand(ID_CONTINUOUS); });
  EXPECT_EQ(settings().continuous, 1);
}

// Exit from the tray while the close question is open leaves the answer to the question.
TEST_F(WindowTest, ExitInsideTheSaveQuestionAsksNothingMore) {
  sim.window.Start();
  AddTrack("/a.mp3", 30);
  Play(0);
  dlg.m_modified = 1;
  sim.boxes.Reply(IDCANCEL,
                  [this] { sim.window.Deliver([](WindowHandler& h) { h.OnCommand(ID_EXIT); }); });
  sim.window.Deliver([](WindowHandler& h) { h.OnClose(); });
  EXPECT_EQ(sim.boxes.shown.size(), 1u);
  EXPECT_EQ(sim.window.endResult, 0);
  EXPECT_NE(dlg.m_playTimer, 0u);  // still playing
  // Asked again afterwards, as any later request is.
  sim.boxes.Reply(IDNO);
  sim.window.Deliver([](WindowHandler& h) { h.OnCommand(ID_EXIT); });
  EXPECT_EQ(sim.boxes.shown.size(), 2u);
  EXPECT_EQ(sim.window.endResult, IDCANCEL);
}

}  // namespace
}  // namespace quilo
