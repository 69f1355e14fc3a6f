// Tests of the settings file: number reading, its path, the 14 lines saved and loaded.
#include <gtest/gtest.h>

#include "platform/base/file_error.h"
#include "res/ids.h"
#include "settings/settings_file.h"
#include "tests/player_fixture.h"
#include "tests/unprivileged.h"

namespace quilo {
namespace {

using test::ReadBytes;
using test::WriteBytes;

TEST(ReadNumber, FollowsTheAtoiRuleWithinThe32BitRange) {
  struct Case {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"0", 0},
      {"464", 464},
      {"-12", -12},
      {"+7", 7},
      {"  \t 42", 42},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"- 5", 0},
      {"007", 7},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-99999999999999999999", -2147483647 - 1},
      {"99999999999999999999", 2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(SettingsPathFor, ReplacesAFourByteExtensionOrAppends) {
  EXPECT_EQ(SettingsPathFor("/opt/Tools/player.exe"), "/opt/Tools/player.ini");
  EXPECT_EQ(SettingsPathFor("/usr/bin/quilo"), "/usr/bin/quilo.ini");
  EXPECT_EQ(SettingsPathFor("/opt/q.bin"), "/opt/q.ini");
  EXPECT_EQ(SettingsPathFor("/opt/v1.2/quilo"), "/opt/v1.2/quilo.ini");
  EXPECT_EQ(SettingsPathFor("/opt/a.b"), "/opt/a.b.ini");
}

TEST(SettingsLocation, BesideTheExecutableWhenItCanBeKeptThereElseInTheConfigFolder) {
  struct Case {
    const char* name;
    const char* exe;   // relative to the case's folder
    const char* made;  // made before the choice: "file" or "folder" at the settings path
    bool configHome;
    const char* chosen;
    bool installed = false;
  };
  std::vector<Case> cases = {
      {"portable, first run", "bin/quilo", nullptr, true, "bin/quilo.ini"},
      {"portable, file there", "bin/quilo", "file", true, "bin/quilo.ini"},
      {"folder missing", "gone/quilo", nullptr, true, "config/quilo/quilo.ini"},
      {"a folder in the file's place", "bin/quilo", "folder", true, "config/quilo/quilo.ini"},
      {"no config folder", "gone/quilo", nullptr, false, "gone/quilo.ini"},
      {"read-only file", "bin/quilo", "read-only file", true, "config/quilo/quilo.ini"},
      {"read-only folder", "ro/quilo", nullptr, true, "config/quilo/quilo.ini"},
      // An installed program whose folder its user may write (root's /usr/bin) writes nothing
      // there, not even into a file left there.
      {"installed, writable folder", "bin/quilo", nullptr, true, "config/quilo/quilo.ini", true},
      {"installed, file there", "bin/quilo", "file", true, "config/quilo/quilo.ini", true},
      {"installed, no config folder", "bin/quilo", nullptr, false, "bin/quilo.ini", true},
  };
  // The choice is made by a user whom permission bits bind, who owns the folders and files.
  const test::Unprivileged user;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    std::filesystem::create_directories(dir / "bin");
    std::filesystem::create_directories(dir / "ro");
    for (const char* owned : {"", "bin", "ro"}) user.Own(dir / owned);
    const std::string exe = dir / c.exe;
    const std::string beside = exe + ".ini";
    const std::string made = c.made ? c.made : "";
    if (made == "folder") std::filesystem::create_directory(beside);
    if (made.find("file") != std::string::npos) WriteBytes(beside, "1\r\n");
    if (!made.empty()) user.Own(beside);
    if (made == "read-only file")
      std::filesystem::permissions(beside, std::filesystem::perms::owner_read);
    std::filesystem::permissions(
        dir / "ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // The configuration folder itself need not exist yet.
    const std::string config = c.configHome ? dir / "config" : std::string();
    const auto choose = [&] {
      return SettingsLocation(exe, config, c.installed) == dir / c.chosen ? 0 : 1;
    };
    EXPECT_EQ(user.Run(choose), 0) << "the settings file is not at " << c.chosen;
    const bool inConfig = std::string(c.chosen).rfind("config/", 0) == 0;
    EXPECT_EQ(std::filesystem::is_directory(dir / "config/quilo"), inConfig);
    if (inConfig) {
      EXPECT_EQ(
          std::filesystem::status(dir / "config/quilo").permissions() & std::filesystem::perms::all,
          std::filesystem::perms::owner_all);
    }
    std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_all);
  }
}

TEST(SettingsLocation, AConfigFolderThatCannotBeMadeShowsAtTheFirstSave) {
  test::TempDir dir;
  WriteBytes(dir / "config", "a file where the folder should be");
  sim::SimPlatform sim;
  CPlayerDlg player(sim.Ports(dir / "gone/quilo", dir / "config"));
  sim.window.Attach(player, sim.boxes);
  sim.window.Start();
  EXPECT_EQ(player.m_iniPath, dir / "config/quilo/quilo.ini");
  EXPECT_TRUE(sim.window.visible);
  sim.window.Deliver([](WindowHandler& h) { h.OnTimer(TIMER_SAVE_DEFAULTS); });
  ASSERT_EQ(sim.boxes.shown.size(), 1u);
  EXPECT_EQ(sim.boxes.shown[0].text, FileErrorReport(FileError(player.m_iniPath, ENOTDIR)));
  EXPECT_TRUE(sim.window.visible);
}

class SettingsFileTest : public test::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    dlg.m_iniPath = dir / "quilo.ini";
  }
  PlayerSettings& settings() { return dlg.m_settingsDlg.m_settings; }
  void WriteIni(const std::string& bytes) { WriteBytes(dlg.m_iniPath, bytes); }
};

TEST_F(SettingsFileTest, SavesFourteenLinesWithContinuousBeforeTopMost) {
  settings().columnWidths = {320, 64, 64};
  settings().topMost = 1;
  settings().continuous = 0;
  dlg.m_listPath = "/home/u/mix.txt";
  dlg.SaveSettings();
  EXPECT_EQ(ReadBytes(dlg.m_iniPath),
            "0\r\n0\r\n464\r\n348\r\n0\r\n1\r\n1\r\n4\r\n0\r\n/home/u/"
            "mix.txt\r\n\r\n320\r\n64\r\n64\r\n");
}

TEST_F(SettingsFileTest, LoadsEveryLineAndNormalisesFlagsOnly) {
  WriteIni(
      "-8\n-30\n500\n400\n0\n7\n-3\n25\n2\n/音楽/リスト.txt\n/音楽/曲.mp3\n200\n0\n90\nextra\n");
  dlg.LoadSettings();
  const PlayerSettings& s = settings();
  EXPECT_EQ(s.left, -8);
  EXPECT_EQ(s.top, -30);
  EXPECT_EQ(s.width, 500);
  EXPECT_EQ(s.height, 400);
  EXPECT_EQ(s.continuous, 0);
  EXPECT_EQ(s.topMost, 1);
  EXPECT_EQ(s.reserved, 1);
  EXPECT_EQ(s.gapSeconds, 25);
  EXPECT_EQ(s.windowState, 2);
  EXPECT_EQ(dlg.m_listPath, "/音楽/リスト.txt");
  EXPECT_EQ(dlg.m_lastAddPath, "/音楽/曲.mp3");
  EXPECT_EQ(s.columnWidths, (std::array<std::int32_t, 3>{200, 0, 90}));
  // Written back as read: flags as 0 or 1, everything else unchanged, the extra line gone.
  dlg.SaveSettings();
  EXPECT_EQ(
      ReadBytes(dlg.m_iniPath),
      "-8\r\n-30\r\n500\r\n400\r\n0\r\n1\r\n1\r\n25\r\n2\r\n/音楽/リスト.txt\r\n/音楽/曲.mp3\r\n"
      "200\r\n0\r\n90\r\n");
}

TEST_F(SettingsFileTest, EachFlagReadsAsZeroOrOneSoItsMenuMarkFollows) {
  struct Case {
    const char* line;
    std::int32_t flag;
  } cases[] = {{"5", 1}, {"-1", 1}, {"1", 1}, {"0", 0}, {"on", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string flag = std::string(c.line) + "\n";
    WriteIni("0\n0\n464\n348\n" + flag + flag + flag + "4\n0\n\n\n320\n64\n64\n");
    dlg.LoadSettings();
    EXPECT_EQ(settings().continuous, c.flag);
    EXPECT_EQ(settings().topMost, c.flag);
    EXPECT_EQ(settings().reserved, c.flag);
    dlg.RefreshMenuState();
    EXPECT_EQ(sim.menuBar.checked.at(ID_CONTINUOUS), c.flag == 1);
    EXPECT_EQ(sim.menuBar.checked.at(ID_TOPMOST), c.flag == 1);
  }
}

TEST_F(SettingsFileTest, MissingLinesReadAsEmpty) {
  struct Case {
    std::string bytes;
    std::int32_t width, continuous, gap, firstColumn;
    std::string listPath;
  } cases[] = {
      {"", 0, 0, 0, 0, ""},
      {"1\r\n2\r\n3\r\n4\r\n1\r\n0\r\n1\r\n5\r\n0\r\n/l.txt\r\n/a.mp3", 3, 1, 5, 0, "/l.txt"},
      {"1\n2\n640", 640, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    settings() = PlayerSettings{};
    WriteIni(c.bytes);
    dlg.LoadSettings();
    EXPECT_EQ(settings().width, c.width);
    EXPECT_EQ(settings().gapSeconds, c.gap);
    EXPECT_EQ(settings().columnWidths[0], c.firstColumn);
    EXPECT_EQ(settings().continuous, c.continuous);
    EXPECT_EQ(dlg.m_listPath, c.listPath);
  }
}

TEST_F(SettingsFileTest, ASaveThatFailsMidwayLeavesTheOldFileWhole) {
  WriteIni("1\r\n2\r\n");
  {
    test::FileSizeLimit limit(10);
    EXPECT_THROW(dlg.SaveSettings(), FileError);
  }
  EXPECT_EQ(ReadBytes(dlg.m_iniPath), "1\r\n2\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(SettingsFileTest, AFolderInPlaceOfTheFileFailsTheLoad) {
  std::filesystem::create_directory(dlg.m_iniPath);
  EXPECT_THROW(dlg.LoadSettings(), FileError);
}

}  // namespace
}  // namespace quilo
