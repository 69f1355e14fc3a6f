// Files dropped on the window: their kinds, the list's name and flags, and every way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/base/file_error.h"
#include "tests/player_fixture.h"

namespace quilo {
namespace {

using Strings = std::vector<std::string>;
using test::WriteBytes;

class DropTest : public test::PlayerTest {
 protected:
  // A playlist file in the test's folder.
  std::string Playlist(const std::string& name, const std::string& lines) {
    WriteBytes(dir / name, lines);
    return dir / name;
  }
  void Drop(const Strings& names) { EXPECT_TRUE(sim.window.Drop(names)); }
};

TEST_F(DropTest, KindsGoByTheLastFourBytesInEitherCase) {
  const std::string list = Playlist("Mix.TXT", "/m/1.mp3\r\n\r\n/m/2.mp3\r\n");
  Drop({"/m/A.MP3", "/m/b.Wav", "/m/c.ogg", "/m/mp3", "/m/d.mp3.bak", "/m/.wav", list, "/m/x"});
  EXPECT_EQ(Paths(), (Strings{"/m/A.MP3", "/m/b.Wav", "/m/.wav", "/m/1.mp3", "/m/2.mp3"}));
  EXPECT_EQ(dlg.m_listName, "Mix.TXT");
  EXPECT_EQ(dlg.m_listPath, list);
  // Naming the list marks it unchanged, although it holds more than the file.
  EXPECT_EQ(dlg.m_modified, 0);
  EXPECT_EQ(sim.window.caption(), "Quilo - Mix.TXT ");
  EXPECT_TRUE(sim.window.acceptsDrops);
}

TEST_F(DropTest, AudioFilesJoinTheEndWithoutAnyTestAndTheFirstNewOneIsSelected) {
  AddEntries({"/m/a.mp3", "/m/b.mp3"});
  sim.list.Select(0);
  // Neither missing files nor folders nor duplicates are refused.
  Drop({"/m/c.mp3", "/m/a.mp3", "/m/c.mp3", dir.path().string() + "/folder.wav"});
  EXPECT_EQ(Paths(), (Strings{"/m/a.mp3", "/m/b.mp3", "/m/c.mp3", "/m/a.mp3", "/m/c.mp3",
                              dir.path().string() + "/folder.wav"}));
  EXPECT_EQ(dlg.GetSelectedEntry(), 2);
  EXPECT_EQ(sim.list.Focused(), 2);
  EXPECT_EQ(dlg.m_modified, 1);
  EXPECT_TRUE(sim.menuBar.enabled.at(ID_DELETE));
  EXPECT_EQ(sim.window.caption(), "Quilo - NewList *");
}

TEST_F(DropTest, APlaylistOnANamedListOnlyAddsItsNewLines) {
  dlg.m_listName = "keep.txt";
  dlg.m_listPath = "/lists/keep.txt";
  AddEntries({"/m/a.mp3"});
  const std::string same = Playlist("same.txt", "/m/a.mp3\r\n");
  Drop({same});
  EXPECT_EQ(dlg.m_modified, 0);  // nothing new
  const std::string more = Playlist("more.txt", "/m/a.mp3\r\n/m/b.mp3\r\n");
  Drop({more});
  EXPECT_EQ(Paths(), (Strings{"/m/a.mp3", "/m/b.mp3"}));
  EXPECT_EQ(dlg.m_listName, "keep.txt");
  EXPECT_EQ(dlg.m_listPath, "/lists/keep.txt");
  EXPECT_EQ(dlg.m_modified, 1);
  EXPECT_EQ(dlg.GetSelectedEntry(), 1);
}

TEST_F(DropTest, SeveralPlaylistsNameAnUnnamedListAfterTheFirst) {
  AddEntries({"/m/old.mp3"});
  dlg.m_modified = 1;
  const std::string first = Playlist("first.txt", "/m/a.mp3\r\n");
  const std::string second = Playlist("second.txt", "/m/b.mp3\r\n");
  Drop({first, second});
  EXPECT_EQ(dlg.m_listName, "first.txt");
  EXPECT_EQ(dlg.m_listPath, first);
  // The second one adds a line to the now named list.
  EXPECT_EQ(dlg.m_modified, 1);
  EXPECT_EQ(Paths(), (Strings{"/m/old.mp3", "/m/a.mp3", "/m/b.mp3"}));
}

TEST_F(DropTest, ADropThatAddsNothingLeavesTheSelectionAndRefreshes) {
  AddEntries({"/m/a.mp3", "/m/b.mp3"});
  sim.list.Select(1);
  dlg.m_listName = "l.txt";
  const std::size_t captions = sim.window.captions.size();
  Drop({"/m/readme", "/m/cover.jpg", Playlist("empty.txt", "")});
  EXPECT_EQ(Paths(), (Strings{"/m/a.mp3", "/m/b.mp3"}));
  EXPECT_EQ(dlg.GetSelectedEntry(), 1);
  EXPECT_EQ(dlg.m_modified, 0);
  EXPECT_GT(sim.window.captions.size(), captions);
  EXPECT_TRUE(sim.window.acceptsDrops);
}

TEST_F(DropTest, ARunningTrackGoesOn) {
  AddTrack("/m/a.mp3", 30);
  AddTrack("/m/b.mp3", 30);
  Play(1);
  const Strings device = sim.device.log;
  Drop({"/m/c.mp3", Playlist("p.txt", "/m/d.mp3\r\n")});
  EXPECT_EQ(dlg.m_current, 2);
  EXPECT_EQ(dlg.m_playTimer, 1u);
  EXPECT_EQ(sim.device.log, device);
  EXPECT_EQ(dlg.GetSelectedEntry(), 2);  // the first new entry, not the playing one
  // The idle caption until the next tick writes the running one again.
  EXPECT_EQ(sim.window.caption(), "Quilo - p.txt ");
  TickAt(3);
  EXPECT_EQ(sim.window.caption(), "Quilo - [ 00:00:03 ] b.mp3");
}

TEST_F(DropTest, AnUnreadablePlaylistIsReportedAndTheDropGoesOn) {
  const std::string folder = dir / "folder.txt";
  std::filesystem::create_directory(folder);
  const std::string missing = dir / "missing.txt";
  bool nestedDrop = true;
  sim.boxes.Reply(IDOK, [&] { nestedDrop = sim.window.Drop({"/m/inner.mp3"}); });
  Drop({"/m/a.mp3", missing, folder, "/m/b.mp3", Playlist("ok.txt", "/m/c.mp3\r\n")});
  ASSERT_EQ(sim.boxes.shown.size(), 2u);
  EXPECT_EQ(sim.boxes.shown[0].text, FileErrorReport(FileError(missing, ENOENT)));
  EXPECT_EQ(sim.boxes.shown[1].text, FileErrorReport(FileError(folder, EISDIR)));
  EXPECT_FALSE(nestedDrop);  // refused while the drop's box was open
  EXPECT_EQ(Paths(), (Strings{"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}));
  // Not named after the files it could not read, but after the one it could.
  EXPECT_EQ(dlg.m_listName, "ok.txt");
  EXPECT_EQ(dlg.GetSelectedEntry(), 0);
  EXPECT_TRUE(sim.window.acceptsDrops);
}

// Files handed over by a later launch or the media controls.
TEST_F(DropTest, HandedOverFilesJoinAsDroppedAndTheFirstAddedPlays) {
  AddTrack("/m/a.mp3", 30);
  Play(0);
  sim.files.Add("/m/b.mp3", test::FrameHeader(0x90)).reportedSize = 30 * 128 * 125;
  const std::string missing = dir / "missing.txt";
  EXPECT_TRUE(sim.window.OpenFiles(
      {"/m/cover.jpg", missing, "/m/b.mp3", Playlist("p.txt", "/m/a.mp3\r\n/m/c.mp3\r\n")}));
  EXPECT_EQ(sim.boxes.shown.size(), 1u);  // the playlist that could not be read
  EXPECT_EQ(Paths(), (Strings{"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}));
  EXPECT_EQ(dlg.m_listName, "p.txt");
  EXPECT_EQ(dlg.m_current, 2);  // counted from 1
  EXPECT_EQ(sim.device.log.back(), "play");
  EXPECT_EQ(sim.device.log[sim.device.log.size() - 2], "open /m/b.mp3");
  TickAt(1);
  EXPECT_EQ(sim.window.caption(), "Quilo - [ 00:00:01 ] b.mp3");
}

// A launch while a box is open is answered at once; its files join once the box has closed, each
// hand-over in turn as if it came then, so one whose track opens a box holds back those behind it.
TEST_F(DropTest, FilesHandedOverWhileABoxIsOpenArriveInOrderOnceItCloses) {
  for (const char* track : {"/m/b.mp3", "/m/c.mp3"}) {
    sim.files.Add(track, test::FrameHeader(0x90)).reportedSize = 30 * 128 * 125;
  }
  Strings whileOpen;
  std::vector<bool> taken;
  // The first file is missing: playing it asks whether to remove it.
  sim.boxes.Reply(IDNO, [&] {
    for (const Strings& files : {Strings{"/m/gone.mp3", "/m/b.mp3"}, Strings{"/m/c.mp3"}}) {
      taken.push_back(sim.window.OpenFiles(files));
    }
    whileOpen = Paths();
  });
  sim.boxes.Reply(IDNO);
  EXPECT_TRUE(sim.window.OpenFiles({"/m/first-gone.mp3"}));
  EXPECT_EQ(taken, (std::vector<bool>{true, true}));
  EXPECT_EQ(whileOpen, Strings{"/m/first-gone.mp3"});
  EXPECT_EQ(Paths(), (Strings{"/m/first-gone.mp3", "/m/gone.mp3", "/m/b.mp3", "/m/c.mp3"}));
  // The second hand-over's missing track asked too, before the third one came.
  ASSERT_EQ(sim.boxes.shown.size(), 2u);
  EXPECT_EQ(dlg.m_current, 4);
  EXPECT_EQ(sim.device.log.back(), "play");
  EXPECT_EQ(sim.device.log[sim.device.log.size() - 2], "open /m/c.mp3");
}

// The queue is bounded as the channel is: a hand-over beyond it is refused, as is any once the
// program leaves, and those waiting then are dropped with the window.
TEST_F(DropTest, HandOversBeyondTheQueueAndAfterLeavingAreRefused) {
  std::vector<bool> taken;
  sim.boxes.Reply(IDOK, [&] {
    for (std::size_t i = 0; i <= kMaxWaitingHandOvers; ++i) {
      taken.push_back(sim.window.OpenFiles({"/m/" + std::to_string(i) + ".jpg"}));
    }
  });
  Drop({dir / "missing.txt"});
  EXPECT_EQ(static_cast<std::size_t>(std::count(taken.begin(), taken.end(), true)),
            kMaxWaitingHandOvers);
  EXPECT_FALSE(taken.back());
  // The queue is free again.
  sim.files.Add("/m/late.mp3", test::FrameHeader(0x90)).reportedSize = 30 * 128 * 125;
  EXPECT_TRUE(sim.window.OpenFiles({"/m/late.mp3"}));
  EXPECT_EQ(Paths(), Strings{"/m/late.mp3"});

  bool afterQuit = true;
  sim.boxes.Reply(IDOK, [&] {
    EXPECT_TRUE(sim.window.OpenFiles({"/m/dropped.mp3"}));
    sim.window.PostQuit(0);
    afterQuit = sim.window.OpenFiles({"/m/refused.mp3"});
  });
  Drop({dir / "missing.txt"});
  EXPECT_FALSE(afterQuit);
  EXPECT_EQ(Paths(), Strings{"/m/late.mp3"});
}

TEST_F(DropTest, HandedOverFilesThatAddNothingPlayNothing) {
  AddTrack("/m/a.mp3", 30);
  AddTrack("/m/b.mp3", 30);
  Play(1);
  const Strings device = sim.device.log;
  EXPECT_TRUE(sim.window.OpenFiles({"/m/cover.jpg", Playlist("same.txt", "/m/a.mp3\r\n")}));
  EXPECT_EQ(dlg.m_current, 2);
  EXPECT_EQ(dlg.m_playTimer, 1u);
  EXPECT_EQ(sim.device.log, device);
}

}  // namespace
}  // namespace quilo
