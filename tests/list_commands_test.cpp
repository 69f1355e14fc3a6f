// Tests of the list commands, the save question and playlist files.
#include <gtest/gtest.h>

#include "platform/base/file_error.h"
#include "platform/ports/file_dialogs.h"
#include "tests/player_fixture.h"

namespace quilo {
namespace {

using Strings = std::vector<std::string>;
using test::ReadBytes;
using test::WriteBytes;

class ListCommandsTest : public test::PlayerTest {
 protected:
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : sim.boxes.shown) texts.push_back(box.text);
    return texts;
  }
  void Modified() { dlg.m_modified = 1; }
};

const std::string kSave = text::kSaveChanges;
const std::string kSure = text::kAreYouSure;

TEST_F(ListCommandsTest, SavedListsOpenAgainWithTheSameEntriesAndEmptyColumns) {
  AddTrack("/m/a.mp3", 62);
  AddEntries({"/音楽/曲 #1.mp3", "", "/m/a.mp3"});
  Play(0);
  sim.fileDialogs.Choose(dir / "mix.txt");
  dlg.OnListSaveAs();
  EXPECT_EQ(ReadBytes(dir / "mix.txt"), "/m/a.mp3\r\n/音楽/曲 #1.mp3\r\n\r\n/m/a.mp3\r\n");
  EXPECT_EQ(dlg.m_listName, "mix.txt");
  EXPECT_EQ(dlg.m_listPath, dir / "mix.txt");
  EXPECT_EQ(dlg.m_modified, 0);

  sim.fileDialogs.Choose(dir / "mix.txt");
  dlg.OnListOpen();
  EXPECT_EQ(Paths(), (Strings{"/m/a.mp3", "/音楽/曲 #1.mp3", "", "/m/a.mp3"}));
  EXPECT_EQ(sim.list.GetItemText(0, 1), "");
  EXPECT_EQ(sim.list.GetItemText(0, 2), "");
  EXPECT_EQ(dlg.GetSelectedEntry(), 0);
  EXPECT_EQ(dlg.m_playTimer, 0u);  // the track stopped
  EXPECT_EQ(dlg.m_current, 1);     // and stays current
  EXPECT_EQ(sim.window.caption(), "Quilo - mix.txt ");
}

TEST_F(ListCommandsTest, TheDialogsGetTheirFiltersExtensionsNamesAndFlags) {
  dlg.m_listPath = "/home/u/last.txt";
  dlg.m_lastAddPath = "/home/u/song.mp3";
  dlg.OnListOpen();
  AddEntries({"x"});
  dlg.OnListSaveAs();
  dlg.OnAddFile();
  ASSERT_EQ(sim.fileDialogs.shown.size(), 3u);
  const FileDialogRequest& open = sim.fileDialogs.shown[0];
  const FileDialogRequest& save = sim.fileDialogs.shown[1];
  const FileDialogRequest& add = sim.fileDialogs.shown[2];
  EXPECT_FALSE(open.save);
  EXPECT_TRUE(save.save);
  EXPECT_FALSE(add.save);
  EXPECT_EQ(open.filter, "テキストファイル (*.txt)|*.txt|すべてのファイル (*.*)|*.*||");
  EXPECT_EQ(save.filter, open.filter);
  EXPECT_EQ(add.filter, "MPEG Layer-3 ﾌｧｲﾙ (*.mp3)|*.mp3|mp3形式 WAV ﾌｧｲﾙ (*.wav)|*.wav||");
  EXPECT_EQ(open.defaultExt, "*.txt");
  EXPECT_EQ(add.defaultExt, "*.mp3");
  EXPECT_EQ(open.initialName, "/home/u/last.txt");
  EXPECT_EQ(save.initialName, "/home/u/last.txt");
  EXPECT_EQ(add.initialName, "/home/u/song.mp3");
  EXPECT_EQ(open.flags, 0u);
  EXPECT_EQ(save.flags, OFN_OVERWRITEPROMPT);
  EXPECT_EQ(add.flags, 0u);
}

TEST_F(ListCommandsTest, OpenTakesEveryLineAndAppendSkipsEmptyAndKnownOnes) {
  WriteBytes(dir / "list.txt", "/a.mp3\n\n/b.mp3\r\n/a.mp3\n/c.mp3");
  sim.fileDialogs.Choose(dir / "list.txt");
  dlg.OnListOpen();
  EXPECT_EQ(Paths(), (Strings{"/a.mp3", "", "/b.mp3", "/a.mp3", "/c.mp3"}));

  dlg.OnListNew();  // unmodified: "are you sure", answered No
  EXPECT_EQ(BoxTexts(), (Strings{kSure}));
  sim.boxes.Reply(IDYES);
  dlg.OnListNew();
  AddEntries({"/b.mp3"});
  sim.fileDialogs.Choose(dir / "list.txt");
  dlg.OnListOpenAdd();
  EXPECT_EQ(Paths(), (Strings{"/b.mp3", "/a.mp3", "/c.mp3"}));
  EXPECT_EQ(dlg.GetSelectedEntry(), 1);   // the first appended entry
  EXPECT_EQ(dlg.m_listName, "list.txt");  // an unnamed list takes the file's name
  EXPECT_EQ(dlg.m_modified, 1);
}

TEST_F(ListCommandsTest, AppendOnANamedListKeepsItsNameAndSelectsTheFirstEntryWhenNothingIsNew) {
  WriteBytes(dir / "other.txt", "/a.mp3\n");
  dlg.m_listName = "mine.txt";
  dlg.m_listPath = dir / "mine.txt";
  AddEntries({"/z.mp3", "/a.mp3"});
  sim.fileDialogs.Choose(dir / "other.txt");
  dlg.OnListOpenAdd();
  EXPECT_EQ(dlg.m_listName, "mine.txt");
  EXPECT_EQ(dlg.m_modified, 0);
  EXPECT_EQ(dlg.GetSelectedEntry(), 0);
  EXPECT_TRUE(sim.boxes.shown.empty());  // never asks
  // An append that adds nothing keeps the mark of an earlier change.
  dlg.OnDelete();
  sim.fileDialogs.Choose(dir / "other.txt");
  dlg.OnListOpenAdd();
  EXPECT_EQ(Paths(), (Strings{"/a.mp3"}));
  EXPECT_EQ(dlg.m_modified, 1);
}

struct PromptCase {
  const char* name;
  bool modified;
  std::vector<int> answers;  // to the boxes, in order
  bool saveAsConfirmed;      // when the save question's Yes opens the dialog
  Strings boxes;             // the texts asked
  bool cleared;
  bool saved;
};

class ClearPromptTest : public test::PlayerTest,
                        public ::testing::WithParamInterface<PromptCase> {};

TEST_P(ClearPromptTest, NewAsksAtMostOneQuestion) {
  const PromptCase& c = GetParam();
  AddEntries({"/a.mp3"});
  dlg.m_modified = c.modified;
  for (int answer : c.answers) sim.boxes.Reply(answer);
  sim.fileDialogs.Choose(c.saveAsConfirmed ? std::optional(dir / "saved.txt") : std::nullopt);
  dlg.OnListNew();
  Strings asked;
  for (const auto& box : sim.boxes.shown) {
    asked.push_back(box.text);
    EXPECT_EQ(box.caption, text::kCaptionConfirm);
  }
  EXPECT_EQ(asked, c.boxes);
  EXPECT_EQ(sim.list.GetItemCount(), c.cleared ? 0 : 1);
  EXPECT_EQ(std::filesystem::exists(dir / "saved.txt"), c.saved);
  if (c.cleared) {
    EXPECT_EQ(dlg.m_listName, "");
    EXPECT_EQ(dlg.m_listPath, "");
    EXPECT_EQ(dlg.m_modified, 0);
    EXPECT_EQ(sim.window.caption(), "Quilo - NewList ");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ClearPromptTest,
    ::testing::Values(
        PromptCase{"unmodified_yes", false, {IDYES}, false, {kSure}, true, false},
        PromptCase{"unmodified_no", false, {IDNO}, false, {kSure}, false, false},
        PromptCase{"modified_no", true, {IDNO}, false, {kSave}, true, false},
        PromptCase{"modified_cancel", true, {IDCANCEL}, false, {kSave}, false, false},
        PromptCase{"modified_yes_saved", true, {IDYES}, true, {kSave}, true, true},
        PromptCase{"modified_yes_dialog_cancelled", true, {IDYES}, false, {kSave}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListCommandsTest, TheSaveQuestionIsAQuestionWithThreeButtons) {
  Modified();
  sim.boxes.Reply(IDCANCEL);
  EXPECT_EQ(dlg.PromptSaveChanges(), SaveChangesAnswer::kCancel);
  EXPECT_EQ(sim.boxes.shown[0].text, "リストが変更されています。\n保存しますか？");
  EXPECT_EQ(sim.boxes.shown[0].style, MB_ICONQUESTION | MB_YESNOCANCEL);
  dlg.m_modified = 0;
  EXPECT_EQ(dlg.PromptSaveChanges(), SaveChangesAnswer::kNotAsked);
  EXPECT_EQ(sim.boxes.shown.size(), 1u);
}

TEST_F(ListCommandsTest, YesAlwaysOffersSaveAsEvenForANamedList) {
  dlg.m_listName = "named.txt";
  dlg.m_listPath = dir / "named.txt";
  Modified();
  sim.boxes.Reply(IDYES);
  sim.fileDialogs.Choose(dir / "elsewhere.txt");
  EXPECT_EQ(dlg.PromptSaveChanges(), SaveChangesAnswer::kSaveAsRan);
  ASSERT_EQ(sim.fileDialogs.shown.size(), 1u);
  EXPECT_TRUE(sim.fileDialogs.shown[0].save);
  EXPECT_EQ(dlg.m_listName, "elsewhere.txt");
  EXPECT_TRUE(std::filesystem::exists(dir / "elsewhere.txt"));
}

TEST_F(ListCommandsTest, OpenAsksOnlyForAModifiedListAndCancelStopsIt) {
  dlg.OnListOpen();
  EXPECT_TRUE(sim.boxes.shown.empty());
  EXPECT_EQ(sim.fileDialogs.shown.size(), 1u);
  Modified();
  sim.boxes.Reply(IDCANCEL);
  dlg.OnListOpen();
  EXPECT_EQ(sim.boxes.shown.size(), 1u);
  EXPECT_EQ(sim.fileDialogs.shown.size(), 1u);
}

TEST_F(ListCommandsTest, SaveWritesOnlyANamedList) {
  AddEntries({"/a.mp3"});
  dlg.m_listPath = dir / "from-settings.txt";
  Modified();
  dlg.OnListSave();
  EXPECT_FALSE(std::filesystem::exists(dir / "from-settings.txt"));
  EXPECT_TRUE(sim.fileDialogs.shown.empty());
  dlg.m_listName = "from-settings.txt";
  dlg.OnListSave();
  EXPECT_EQ(ReadBytes(dir / "from-settings.txt"), "/a.mp3\r\n");
  EXPECT_EQ(dlg.m_modified, 0);
}

TEST_F(ListCommandsTest, DeleteAllKeepsTheNameAndASaveThenWritesAnEmptyFile) {
  dlg.m_listName = "mix.txt";
  dlg.m_listPath = dir / "mix.txt";
  WriteBytes(dlg.m_listPath, "/a.mp3\r\n");
  AddEntries({"/a.mp3"});
  dlg.m_current = 1;
  sim.boxes.Reply(IDYES);
  dlg.OnDeleteAll();
  EXPECT_EQ(sim.list.GetItemCount(), 0);
  EXPECT_EQ(dlg.m_current, 0);
  EXPECT_EQ(dlg.m_modified, 1);
  EXPECT_EQ(sim.window.caption(), "Quilo - mix.txt *");
  dlg.OnListSave();
  EXPECT_EQ(ReadBytes(dlg.m_listPath), "");
}

TEST_F(ListCommandsTest, AddFileInsertsAboveTheSelectionOnceAndRemembersThePath) {
  AddEntries({"/a.mp3", "/b.mp3"});
  sim.list.Select(1);
  sim.fileDialogs.Choose("/new.mp3");
  dlg.OnAddFile();
  EXPECT_EQ(Paths(), (Strings{"/a.mp3", "/new.mp3", "/b.mp3"}));
  EXPECT_EQ(dlg.GetSelectedEntry(), 2);  // the new entry is not selected
  EXPECT_EQ(dlg.m_modified, 1);
  dlg.m_modified = 0;
  sim.fileDialogs.Choose("/new.mp3");
  dlg.OnAddFile();
  EXPECT_EQ(sim.list.GetItemCount(), 3);
  EXPECT_EQ(dlg.m_modified, 0);
  sim.list.SetItemState(-1, {0, LVIS_SELECTED | LVIS_FOCUSED});
  sim.fileDialogs.Choose("/last.mp3");
  dlg.OnAddFile();
  EXPECT_EQ(Paths().back(), "/last.mp3");
  EXPECT_EQ(dlg.m_lastAddPath, "/last.mp3");
}

TEST_F(ListCommandsTest, AddFileUsesTheSelectionAsItIsWhenTheDialogCloses) {
  AddEntries({"/a.mp3", "/b.mp3"});
  sim.list.Select(0);
  sim.fileDialogs.Choose("/new.mp3", [&] { sim.list.Select(1); });
  dlg.OnAddFile();
  EXPECT_EQ(Paths(), (Strings{"/a.mp3", "/new.mp3", "/b.mp3"}));
}

// An entry added at or above the playing row moves the current number with the track, so the
// track after it is still the one below it.
TEST_F(ListCommandsTest, AddFileAboveTheCurrentTrackKeepsItCurrent) {
  AddTrack("/m/a.mp3", 30);
  AddTrack("/m/b.mp3", 30);
  AddTrack("/m/c.mp3", 30);
  Play(1);
  const struct {
    int selected;  // where the new entry goes; -1: appended
    const char* path;
    int current;
  } steps[] = {{1, "/x.mp3", 3}, {0, "/y.mp3", 4}, {4, "/z.mp3", 4}, {-1, "/w.mp3", 4}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.path);
    sim.list.SetItemState(-1, {0, LVIS_SELECTED | LVIS_FOCUSED});
    if (step.selected >= 0) sim.list.Select(step.selected);
    sim.fileDialogs.Choose(step.path);
    dlg.OnAddFile();
    EXPECT_EQ(dlg.m_current, step.current);
    EXPECT_EQ(Paths()[dlg.m_current - 1], "/m/b.mp3");
  }
  TickAt(30 + 4 + 1);  // continuous play
  EXPECT_EQ(Paths()[dlg.m_current - 1], "/z.mp3");
}

// A file error ends the command where it arose; what was done stays done.
TEST_F(ListCommandsTest, OpenOfAMissingFileLeavesTheListEmptyAndNamed) {
  AddTrack("/a.mp3", 30);
  Play(0);
  dlg.m_modified = 1;
  sim.boxes.Reply(IDNO);
  sim.fileDialogs.Choose(dir / "typed.txt");
  Deliver([](CPlayerDlg& d) { d.OnListOpen(); });
  EXPECT_EQ(sim.list.GetItemCount(), 0);
  EXPECT_EQ(dlg.m_listName, "typed.txt");
  EXPECT_EQ(dlg.m_listPath, dir / "typed.txt");
  EXPECT_EQ(dlg.m_modified, 1);
  EXPECT_NE(dlg.m_playTimer, 0u);  // not stopped
  ASSERT_EQ(sim.boxes.shown.size(), 2u);
  EXPECT_EQ(sim.boxes.shown[1].text, FileErrorReport(FileError(dir / "typed.txt", ENOENT)));
  EXPECT_EQ(sim.boxes.shown[1].caption, text::kCaptionError);
}

TEST_F(ListCommandsTest, AppendOfAMissingFileStillNamesAnUnnamedList) {
  AddEntries({"/a.mp3"});
  sim.fileDialogs.Choose(dir / "typed.txt");
  Deliver([](CPlayerDlg& d) { d.OnListOpenAdd(); });
  EXPECT_EQ(Paths(), (Strings{"/a.mp3"}));
  EXPECT_EQ(dlg.m_listName, "typed.txt");
  EXPECT_EQ(sim.boxes.shown.size(), 1u);
}

TEST_F(ListCommandsTest, SaveAsIntoAMissingFolderKeepsTheNewNameAndTheModifiedMark) {
  AddEntries({"/a.mp3"});
  Modified();
  sim.fileDialogs.Choose(dir / "gone/list.txt");
  Deliver([](CPlayerDlg& d) { d.OnListSaveAs(); });
  EXPECT_EQ(dlg.m_listName, "list.txt");
  EXPECT_EQ(dlg.m_modified, 1);
  EXPECT_EQ(sim.boxes.shown.size(), 1u);
  // Save then fails the same way and keeps the mark too.
  Deliver([](CPlayerDlg& d) { d.OnListSave(); });
  EXPECT_EQ(dlg.m_modified, 1);
  EXPECT_EQ(sim.boxes.shown.size(), 2u);
}

TEST_F(ListCommandsTest, AFailedSaveInsideTheQuestionStopsTheAskingCommand) {
  AddEntries({"/a.mp3"});
  Modified();
  sim.boxes.Reply(IDYES);
  sim.fileDialogs.Choose(dir / "gone/list.txt");
  Deliver([](CPlayerDlg& d) { d.OnListNew(); });
  EXPECT_EQ(Paths(), (Strings{"/a.mp3"}));
  EXPECT_EQ(dlg.m_modified, 1);
}

TEST_F(ListCommandsTest, ASaveThatFailsMidwayLeavesThePreviousPlaylistWhole) {
  const std::string before = "/old.mp3\r\n";
  WriteBytes(dir / "mix.txt", before);
  dlg.m_listName = "mix.txt";
  dlg.m_listPath = dir / "mix.txt";
  for (int i = 0; i < 5000; ++i) dlg.AppendEntry("/music/track-" + std::to_string(i) + ".mp3");
  {
    test::FileSizeLimit limit(32 * 1024);
    Deliver([](CPlayerDlg& d) { d.OnListSave(); });
  }
  EXPECT_EQ(ReadBytes(dir / "mix.txt"), before);
  ASSERT_EQ(sim.boxes.shown.size(), 1u);
  EXPECT_EQ(sim.boxes.shown[0].text, FileErrorReport(FileError(dir / "mix.txt", EFBIG)));
}

}  // namespace
}  // namespace quilo
