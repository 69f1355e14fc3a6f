// Tests of the entry operations, the selection and the entry store's duplicate index.
#include <gtest/gtest.h>

#include "platform/store/entry_store.h"
#include "platform/store/path_index.h"
#include "tests/player_fixture.h"

namespace quilo {
namespace {

using Strings = std::vector<std::string>;

class EntriesTest : public test::PlayerTest {};

TEST_F(EntriesTest, InsertUniqueRefusesEmptyAndExactDuplicates) {
  EXPECT_EQ(dlg.InsertUniqueEntry("/m/a.mp3", -1), 1);
  EXPECT_EQ(dlg.InsertUniqueEntry("/m/a.mp3", -1), 0);
  EXPECT_EQ(dlg.InsertUniqueEntry("", -1), 0);
  EXPECT_EQ(dlg.InsertUniqueEntry("/m/A.mp3", -1), 1);   // another letter case is another file
  EXPECT_EQ(dlg.InsertUniqueEntry("/m/a.mp3 ", -1), 1);  // nothing is trimmed
  EXPECT_EQ(Paths(), (Strings{"/m/a.mp3", "/m/A.mp3", "/m/a.mp3 "}));
}

TEST_F(EntriesTest, InsertUniquePutsTheEntryBeforeThePositionGiven) {
  AddEntries({"a", "b"});
  dlg.InsertUniqueEntry("first", 0);
  dlg.InsertUniqueEntry("last", 3);
  dlg.InsertUniqueEntry("beyond", 99);
  dlg.InsertUniqueEntry("mid", 2);
  EXPECT_EQ(Paths(), (Strings{"first", "a", "mid", "b", "last", "beyond"}));
}

TEST_F(EntriesTest, InsertMovesTheSelectionAndTheCurrentEntryWithTheirRows) {
  AddEntries({"a", "b", "c"});
  sim.list.Select(2);
  dlg.m_current = 2;
  dlg.InsertUniqueEntry("new", 1);
  EXPECT_EQ(dlg.GetSelectedEntry(), 3);  // the same row, one lower
  EXPECT_EQ(dlg.m_current, 3);           // still "b"
  dlg.InsertUniqueEntry("below", 3);
  dlg.AppendEntry("last");
  EXPECT_EQ(dlg.m_current, 3);
  // A number past the end of the list (a shorter list opened since) names no row to follow.
  dlg.m_current = 9;
  dlg.InsertUniqueEntry("top", 0);
  EXPECT_EQ(dlg.m_current, 9);
}

TEST_F(EntriesTest, DuplicateTestSeesDeletedAndRepeatedPaths) {
  AddEntries({"x", "x", "y"});  // appending takes repeats
  sim.list.Select(0);
  dlg.OnDelete();
  EXPECT_EQ(dlg.InsertUniqueEntry("x", -1), 0);  // one "x" is still there
  sim.list.Select(0);
  dlg.OnDelete();
  EXPECT_EQ(dlg.InsertUniqueEntry("x", -1), 1);
  dlg.RemoveAllEntries();
  EXPECT_EQ(dlg.InsertUniqueEntry("y", -1), 1);
}

TEST_F(EntriesTest, AppendTakesAnyTextIncludingEmptyAndInvalidBytes) {
  const std::string odd("\xFF\xFE\x00z", 4);
  AddEntries({"", odd, ""});
  EXPECT_EQ(Paths(), (Strings{"", odd, ""}));
  EXPECT_EQ(dlg.InsertUniqueEntry(odd, -1), 0);
}

TEST_F(EntriesTest, SelectionIsSingleAndSetEntrySelectedFollowsTheControlsRules) {
  AddEntries({"a", "b", "c"});
  EXPECT_EQ(dlg.GetSelectedEntry(), -1);
  dlg.SetEntrySelected(1, true);
  EXPECT_EQ(dlg.GetSelectedEntry(), 1);
  EXPECT_EQ(sim.list.Focused(), 1);
  dlg.SetEntrySelected(2, true);
  EXPECT_EQ(dlg.GetSelectedEntry(), 2);
  dlg.SetEntrySelected(3, true);  // names no entry
  EXPECT_EQ(dlg.GetSelectedEntry(), 2);
  dlg.SetEntrySelected(-1, false);
  EXPECT_EQ(dlg.GetSelectedEntry(), -1);
  EXPECT_EQ(sim.list.Focused(), -1);
}

struct DeleteCase {
  int selected, currentBefore, currentAfter;
  bool stops;
};

class DeleteTest : public test::PlayerTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTest, KeepsTheCurrentEntryNamingTheSameTrack) {
  const DeleteCase& c = GetParam();
  AddEntries({"a", "b", "c"});
  dlg.m_current = c.currentBefore;
  dlg.m_playTimer = sim.window.SetTimer(1, 400);
  sim.list.Select(c.selected);
  dlg.OnDelete();
  EXPECT_EQ(dlg.m_current, c.currentAfter);
  EXPECT_EQ(dlg.m_playTimer == 0, c.stops);
  EXPECT_EQ(sim.device.log.size(), c.stops ? 2u : 0u);
  EXPECT_EQ(dlg.m_modified, 1);
  EXPECT_EQ(dlg.GetSelectedEntry(), -1);  // nothing else gets selected
  EXPECT_EQ(sim.list.GetItemCount(), 2);
  EXPECT_EQ(sim.window.caption(), "Quilo - NewList *");
}

INSTANTIATE_TEST_SUITE_P(Positions, DeleteTest,
                         ::testing::Values(DeleteCase{1, 2, 0, true},     // the current track
                                           DeleteCase{0, 2, 1, false},    // above it
                                           DeleteCase{2, 2, 2, false},    // below it
                                           DeleteCase{0, 0, 0, false}));  // no current entry

TEST_F(EntriesTest, DeleteWithoutSelectionDoesNothing) {
  AddEntries({"a"});
  dlg.OnDelete();
  EXPECT_EQ(sim.list.GetItemCount(), 1);
  EXPECT_EQ(dlg.m_modified, 0);
}

}  // namespace
}  // namespace quilo

namespace quilo {
namespace {

TEST(EntryStore, TheDuplicateIndexFollowsEveryChangeOnceBuilt) {
  EntryStore store;
  store.Insert(0, "a");
  store.Insert(1, "a");
  EXPECT_TRUE(store.Contains("a"));  // builds the index
  store.Insert(0, "b");
  EXPECT_TRUE(store.Contains("b"));
  store.Remove(1);  // one "a" of two
  EXPECT_TRUE(store.Contains("a"));
  store.Remove(1);
  EXPECT_FALSE(store.Contains("a"));
  store.SetText(0, 0, "c");
  EXPECT_FALSE(store.Contains("b"));
  EXPECT_TRUE(store.Contains("c"));
  store.SetText(0, 1, "00:00:01");  // other columns are not indexed
  EXPECT_FALSE(store.Contains("00:00:01"));
  store.Clear();
  EXPECT_FALSE(store.Contains("c"));
  store.Insert(5, "d");
  EXPECT_TRUE(store.Contains("d"));
  EXPECT_EQ(store.Text(0, 0), "d");
  EXPECT_EQ(store.Text(0, 2), "");
  EXPECT_EQ(store.Text(1, 0), "");
}

TEST(EntryStore, RowsKeepTheirCellsThroughInsertionsAndRemovals) {
  EntryStore store;
  for (const char* path : {"a", "", "c"}) store.Insert(store.Count(), path);
  store.SetText(1, 1, "00:01:00");
  store.SetText(2, 2, "128kbit/s");
  store.Insert(0, "first");
  store.Remove(2);  // the empty path, with its time
  ASSERT_EQ(store.Count(), 3);
  EXPECT_EQ(store.Text(0, 0), "first");
  EXPECT_EQ(store.Text(2, 0), "c");
  EXPECT_EQ(store.Text(2, 2), "128kbit/s");
  for (int row = 0; row < 2; ++row) EXPECT_EQ(store.Text(row, 1), "") << row;
  EXPECT_FALSE(store.Contains(""));
  store.Insert(1, "");
  EXPECT_TRUE(store.Contains(""));
}

// Removing most of a long list frees the removed paths' bytes by copying the rest: every row
// and the duplicate test must come through that intact.
TEST(EntryStore, ManyRemovalsKeepTheRestExact) {
  EntryStore store;
  const auto path = [](int i) { return "/music/" + std::string(50, 'x') + std::to_string(i); };
  constexpr int kRows = 40000;  // about 2.5 MB of paths
  for (int i = 0; i < kRows; ++i) store.Insert(store.Count(), path(i));
  EXPECT_TRUE(store.Contains(path(0)));  // builds the index, which then follows the copies
  for (int i = kRows - 1; i >= 0; --i) {
    if (i % 4 != 0) store.Remove(i);
  }
  store.SetText(0, 0, "renamed");
  ASSERT_EQ(store.Count(), kRows / 4);
  EXPECT_EQ(store.Text(0, 0), "renamed");
  for (int row = 1; row < store.Count(); ++row) ASSERT_EQ(store.Text(row, 0), path(row * 4));
  EXPECT_FALSE(store.Contains(path(0)));
  EXPECT_FALSE(store.Contains(path(1)));
  EXPECT_TRUE(store.Contains(path(4)));
  EXPECT_TRUE(store.Contains("renamed"));
}

// A batch is checked against the list by the list's own index (a long list already indexed) or
// by one index of both built for the batch; and the rows kept are copied out when the others took
// most of the batch's bytes. Every way ends with the rows and duplicate test one by one would give.
TEST(EntryStore, ABatchAddsWhatInsertingOneByOneWould) {
  const struct {
    const char* name;
    int listed;
    bool indexed;
  } cases[] = {{"indexed, few rows kept", 200, true},
               {"not indexed", 200, false},
               {"indexed, many rows kept", 4, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EntryStore store;
    for (int i = 0; i < c.listed; ++i) store.Insert(i, "/l/" + std::to_string(i));
    if (c.indexed) {
      EXPECT_FALSE(store.Contains("/n/1"));  // builds the index
    }
    EntryStore::Batch batch(store);
    for (int i = 0; i < std::min(10, c.listed); ++i) batch.Add("/l/" + std::to_string(i));
    for (const char* path : {"", "/n/1", "/n/1", "/l/3", "/n/2"}) batch.Add(path);
    EXPECT_TRUE(batch.PrepareUnique());
    EXPECT_EQ(batch.Count(), 2);
    store.Append(std::move(batch));
    ASSERT_EQ(store.Count(), c.listed + 2);
    EXPECT_EQ(store.Text(c.listed, 0), "/n/1");
    EXPECT_EQ(store.Text(c.listed + 1, 0), "/n/2");
    EXPECT_TRUE(store.Contains("/n/2"));
    EXPECT_TRUE(store.Contains("/l/3"));
    EXPECT_FALSE(store.Contains(""));
    store.Remove(c.listed);
    EXPECT_FALSE(store.Contains("/n/1"));
    for (int i = 0; i < c.listed; ++i) ASSERT_EQ(store.Text(i, 0), "/l/" + std::to_string(i));
  }
}

}  // namespace
}  // namespace quilo

namespace quilo {
namespace {

TEST(PathIndex, StaysExactThroughGrowthAndManyRemovals) {
  TextArena texts;
  std::vector<TextArena::Handle> paths;
  for (int i = 0; i < 3000; ++i) paths.push_back(texts.Add("/m/" + std::to_string(i) + ".mp3"));
  PathIndex index;
  for (int round = 0; round < 3; ++round) {
    for (const auto& p : paths) index.Add(p);
    for (int i = 0; i < 3000; i += 2) index.Remove(paths[i]);
    for (int i = 0; i < 3000; ++i) {
      ASSERT_EQ(index.Contains(TextArena::View(paths[i])), i % 2 == 1) << i;
    }
    for (int i = 1; i < 3000; i += 2) index.Remove(paths[i]);
    ASSERT_FALSE(index.Contains(TextArena::View(paths[1])));
  }
  const TextArena::Handle twin = texts.Add(TextArena::View(paths[7]));
  index.Add(paths[7]);
  index.Add(twin);
  index.Remove(paths[7]);  // by handle: the equal twin stays
  EXPECT_TRUE(index.Contains("/m/7.mp3"));
}

}  // namespace
}  // namespace quilo
