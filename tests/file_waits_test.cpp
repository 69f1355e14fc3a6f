// Playlists and the settings file where the files do not answer, are pipes or devices, or hold
// what names no file: the window waits with a bound, and the failure paths of unreadable files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "platform/base/file_error.h"
#include "platform/base/line_reader.h"
#include "tests/player_fixture.h"
#include "tests/wait.h"

namespace quilo {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;
using test::ReadBytes;
using test::WriteBytes;

class FileWaitsTest : public test::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    sim.waiter.bound = 50ms;
  }
  // The report of a file error, as the one box shown so far.
  void ExpectOneReport(const std::string& path, int cause) {
    ASSERT_EQ(sim.boxes.shown.size(), 1u);
    EXPECT_EQ(sim.boxes.shown[0].text, FileErrorReport(FileError(path, cause)));
    EXPECT_EQ(sim.boxes.shown[0].caption, text::kCaptionError);
  }
  // Lets the calls left hanging return, and waits until the files they opened are closed: what
  // their jobs do afterwards is for nobody.
  void ReleaseAndSettle() {
    sim.textFiles.Release();
    ASSERT_TRUE(test::WaitUntil(
        [&] { return sim.textFiles.Waiting() == 0 && sim.textFiles.Open() == 0; }, 5s));
  }
  void Open(const std::string& path) {
    sim.fileDialogs.Choose(path);
    Deliver([](CPlayerDlg& d) { d.OnListOpen(); });
  }
};

// While the list's file does not answer, the window runs on (the tray's click shows it) and no
// track starts, since the list is lent to the worker; after the bound the list is one that cannot
// be opened, and what the job reads once the file answers never reaches the list.
TEST_F(FileWaitsTest, AListThatNeverAnswersCannotBeOpenedAndLaterLinesAreDropped) {
  sim.window.Start();
  WriteBytes(dir / "hung.txt", "/late.mp3\n");
  sim.textFiles.Hang(dir / "hung.txt");
  ASSERT_TRUE(sim.window.visible);
  int busyWhileWaiting = -1;
  sim.waiter.whileWaiting.push_back([&] {
    busyWhileWaiting = dlg.m_busy;
    sim.tray.Mouse(WM_LBUTTONDOWN);
  });
  Open(dir / "hung.txt");
  EXPECT_EQ(busyWhileWaiting, 1);
  EXPECT_FALSE(sim.window.visible) << "the click toggled the window meanwhile";
  EXPECT_EQ(dlg.m_busy, 0);
  ExpectOneReport(dir / "hung.txt", ETIMEDOUT);
  EXPECT_EQ(dlg.m_listName, "hung.txt");  // as for any file that cannot be opened
  ReleaseAndSettle();
  EXPECT_TRUE(Paths().empty());
  // The stuck thread is not waited for: the next list opens at once.
  sim.waiter.bound.reset();
  WriteBytes(dir / "next.txt", "/a.mp3\n");
  Open(dir / "next.txt");
  EXPECT_EQ(Paths(), (Strings{"/a.mp3"}));
}

// A pipe, a device and a folder are no lists, refused at once without waiting on them; a line no
// file can have (a NUL byte, longer than any path) ends the read as an error does: the lines
// before it stay, as after a read error.
TEST_F(FileWaitsTest, OnlyRegularFilesOfPathsAreLists) {
  ASSERT_EQ(::mkfifo((dir / "fifo.txt").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir / "z.txt");
  std::filesystem::create_directory(dir / "folder.txt");
  WriteBytes(dir / "nul.txt", test::Literal("/a.mp3\n/b.mp3\0/c.mp3\n/d.mp3\n"));
  WriteBytes(dir / "long.txt",
             "/a.mp3\r\n" + std::string(LineReader::kLongestLine + 1, 'x') + "\r\n/d.mp3\r\n");
  const struct {
    const char* name;
    int cause;
    Strings kept;
  } cases[] = {
      {"fifo.txt", kCauseNotRegularFile, {}},
      {"z.txt", kCauseNotRegularFile, {}},
      {"folder.txt", EISDIR, {}},
      {"nul.txt", kCauseNulInLine, {"/a.mp3"}},
      {"long.txt", kCauseLineTooLong, {"/a.mp3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim.boxes.shown.clear();
    const int longWaits = sim.waiter.longWaits;
    sim.fileDialogs.Choose(dir / c.name);
    Deliver([](CPlayerDlg& d) { d.OnListOpenAdd(); });
    ExpectOneReport(dir / c.name, c.cause);
    EXPECT_EQ(Paths(), c.kept);
    if (c.kept.empty()) {
      EXPECT_EQ(sim.waiter.longWaits, longWaits) << "refused without waiting on the file";
    }
    dlg.RemoveAllEntries();
  }
}

// A dropped list that does not answer is reported, and the drop goes on with the other names.
TEST_F(FileWaitsTest, ADropGoesOnPastAListThatNeverAnswers) {
  sim.textFiles.Hang(dir / "hung.txt");
  ASSERT_TRUE(sim.window.Drop({dir / "hung.txt", "/b.mp3"}));
  ExpectOneReport(dir / "hung.txt", ETIMEDOUT);
  EXPECT_EQ(Paths(), (Strings{"/b.mp3"}));
  EXPECT_EQ(dlg.m_listName, "");
  EXPECT_TRUE(sim.window.acceptsDrops);
  ReleaseAndSettle();
}

// A save whose bound passed has failed: the modified mark stays, and the old file stays too, also
// once the stuck thread comes back and could finish.
TEST_F(FileWaitsTest, ASaveThatNeverAnswersFailsAndNeverReplacesTheFileLater) {
  WriteBytes(dir / "mix.txt", "/old.mp3\r\n");
  dlg.m_listName = "mix.txt";
  dlg.m_listPath = dir / "mix.txt";
  AddEntries({"/a.mp3", "/b.mp3"});
  dlg.m_modified = 1;
  sim.textFiles.Hang(dir / "mix.txt");
  int busyWhileWaiting = -1;
  sim.waiter.whileWaiting.push_back([&] { busyWhileWaiting = dlg.m_busy; });
  Deliver([](CPlayerDlg& d) { d.OnListSave(); });
  EXPECT_EQ(busyWhileWaiting, 1);
  ExpectOneReport(dir / "mix.txt", ETIMEDOUT);
  EXPECT_EQ(dlg.m_modified, 1);
  dlg.RemoveAllEntries();  // what the stuck save was lent is the window's again
  ReleaseAndSettle();
  EXPECT_EQ(ReadBytes(dir / "mix.txt"), "/old.mp3\r\n");
  sim.waiter.bound.reset();
  Deliver([](CPlayerDlg& d) { d.OnListSave(); });
  EXPECT_EQ(ReadBytes(dir / "mix.txt"), "");
  EXPECT_EQ(dlg.m_modified, 0);
}

// The settings file: one that never answers at the first show falls back as an unreadable one
// does (its report, the defaults, a window shown), and at the close it is reported and the window
// closes all the same.
TEST_F(FileWaitsTest, ASettingsFileThatNeverAnswersFallsBackAndTheCloseGoesOn) {
  const std::string ini = dir / "quilo.ini";
  WriteBytes(ini, "7\r\n");
  sim.textFiles.Hang(ini);
  sim.window.Start();
  EXPECT_TRUE(sim.window.visible);
  ExpectOneReport(ini, ETIMEDOUT);
  EXPECT_EQ(dlg.m_settingsDlg.m_settings.left, 0);
  sim.window.Deliver([](WindowHandler& h) { h.OnCancel(); });
  EXPECT_EQ(sim.window.endResult, IDCANCEL);
  EXPECT_EQ(sim.boxes.shown.size(), 2u);
  ReleaseAndSettle();
  EXPECT_EQ(ReadBytes(ini), "7\r\n");
}

}  // namespace
}  // namespace quilo
