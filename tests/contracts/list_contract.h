// The list's contract: what the player relies on from the scripted list and the real one alike.
#pragma once

// Driver gives a fresh ListControl as list().
#include <gtest/gtest.h>

#include <string>

#include "platform/ports/list_control.h"

namespace quilo::test {

template <class Driver>
class ListContract : public ::testing::Test {
 protected:
  ListContract() {
    for (int column = 0; column < 3; ++column) list().InsertColumn(column, "c", 50);
    for (const char* path : {"/a.mp3", "/b.mp3", "/c.mp3", "/d.mp3"}) {
      list().InsertItem(list().GetItemCount(), path);
    }
  }

  ListControl& list() { return driver_.list(); }
  void Set(int pos, unsigned state) {
    list().SetItemState(pos, {state, LVIS_SELECTED | LVIS_FOCUSED});
  }
  int Selected() { return list().GetNextSelectedItem(-1); }

 private:
  Driver driver_;
};

TYPED_TEST_SUITE_P(ListContract);

TYPED_TEST_P(ListContract, OneRowAtMostIsSelected) {
  this->Set(1, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(this->Selected(), 1);
  EXPECT_EQ(this->list().GetNextSelectedItem(1), -1);
  this->Set(3, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(this->Selected(), 3);
  EXPECT_EQ(this->list().GetNextSelectedItem(0), 3);
  this->Set(0, 0);  // a row that is not selected: nothing changes
  EXPECT_EQ(this->Selected(), 3);
  this->Set(3, 0);
  EXPECT_EQ(this->Selected(), -1);
  // Every row in turn: the last one ends selected, alone; then all cleared.
  this->Set(-1, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(this->Selected(), 3);
  EXPECT_EQ(this->list().GetNextSelectedItem(3), -1);
  this->Set(-1, 0);
  EXPECT_EQ(this->Selected(), -1);
}

TYPED_TEST_P(ListContract, TheSelectionStaysOnItsRowAsRowsComeAndGo) {
  ListControl& list = this->list();
  this->Set(1, LVIS_SELECTED | LVIS_FOCUSED);
  list.InsertItem(0, "/new.mp3");
  EXPECT_EQ(this->Selected(), 2);
  list.InsertItem(99, "/end.mp3");  // past the end: appended
  ASSERT_EQ(list.GetItemCount(), 6);
  EXPECT_EQ(list.GetItemText(5, 0), "/end.mp3");
  list.DeleteItem(0);
  EXPECT_EQ(this->Selected(), 1);
  EXPECT_EQ(list.GetItemText(1, 0), "/b.mp3");
  list.DeleteItem(1);  // the selected row: nothing stays selected
  EXPECT_EQ(this->Selected(), -1);
  EXPECT_EQ(list.GetItemText(1, 0), "/c.mp3");
  list.DeleteAllItems();
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(this->Selected(), -1);
}

TYPED_TEST_P(ListContract, PositionsNamingNoRowChangeNothing) {
  ListControl& list = this->list();
  this->Set(2, LVIS_SELECTED | LVIS_FOCUSED);
  this->Set(4, LVIS_SELECTED | LVIS_FOCUSED);
  this->Set(-2, 0);
  list.DeleteItem(4);
  list.DeleteItem(-1);
  EXPECT_EQ(list.GetItemCount(), 4);
  EXPECT_EQ(this->Selected(), 2);
  EXPECT_EQ(list.GetItemText(4, 0), "");
  EXPECT_EQ(list.GetItemText(0, 1), "");  // a cell never written
}

TYPED_TEST_P(ListContract, CellsKeepTheirBytesAndTheDuplicateTestIsExact) {
  ListControl& list = this->list();
  const std::string raw("/\xff\x00\x81 曲.mp3", 12);
  list.SetItemText(0, 0, raw);
  list.SetItemText(0, 2, "128kbit/s");
  EXPECT_EQ(list.GetItemText(0, 0), raw);
  EXPECT_EQ(list.GetItemText(0, 2), "128kbit/s");
  EXPECT_TRUE(list.ContainsItemText(raw));
  EXPECT_TRUE(list.ContainsItemText("/b.mp3"));
  EXPECT_FALSE(list.ContainsItemText("/B.mp3"));
  EXPECT_FALSE(list.ContainsItemText("/a.mp3"));     // replaced
  EXPECT_FALSE(list.ContainsItemText("128kbit/s"));  // column 0 only
}

// A batch joins the end in one step, as its rows would one by one: the selection stays on its
// row and the duplicate test knows them. The list may change until the batch is prepared.
TYPED_TEST_P(ListContract, ABatchJoinsTheEndAsItsRowsWouldOneByOne) {
  ListControl& list = this->list();
  this->Set(1, LVIS_SELECTED | LVIS_FOCUSED);
  auto batch = list.NewBatch();
  for (const char* path : {"/e.mp3", "", "/e.mp3"}) batch->Add(path);
  list.InsertItem(0, "/first.mp3");
  batch->Prepare();
  EXPECT_EQ(batch->Count(), 3);
  list.AppendBatch(std::move(batch));
  const char* const rows[] = {"/first.mp3", "/a.mp3", "/b.mp3", "/c.mp3",
                              "/d.mp3",     "/e.mp3", "",       "/e.mp3"};
  ASSERT_EQ(list.GetItemCount(), 8);
  for (int row = 0; row < 8; ++row) EXPECT_EQ(list.GetItemText(row, 0), rows[row]) << row;
  EXPECT_EQ(this->Selected(), 2);
  EXPECT_TRUE(list.ContainsItemText("/e.mp3"));
  EXPECT_TRUE(list.ContainsItemText("/first.mp3"));

  // Unique: empty rows, rows of the list and repeats within the batch stay out.
  auto unique = list.NewBatch();
  for (const char* path : {"/b.mp3", "", "/g.mp3", "/g.mp3", "/h.mp3"}) unique->Add(path);
  EXPECT_TRUE(unique->PrepareUnique());
  EXPECT_EQ(unique->Count(), 2);
  list.AppendBatch(std::move(unique));
  ASSERT_EQ(list.GetItemCount(), 10);
  EXPECT_EQ(list.GetItemText(8, 0), "/g.mp3");
  EXPECT_EQ(list.GetItemText(9, 0), "/h.mp3");
  auto known = list.NewBatch();
  known->Add("/h.mp3");
  known->Add("");
  EXPECT_FALSE(known->PrepareUnique());
  list.AppendBatch(std::move(known));
  EXPECT_EQ(list.GetItemCount(), 10);
  list.DeleteItem(9);
  EXPECT_FALSE(list.ContainsItemText("/h.mp3"));
  EXPECT_EQ(this->Selected(), 2);
}

REGISTER_TYPED_TEST_SUITE_P(ListContract, OneRowAtMostIsSelected,
                            TheSelectionStaysOnItsRowAsRowsComeAndGo,
                            PositionsNamingNoRowChangeNothing,
                            CellsKeepTheirBytesAndTheDuplicateTestIsExact,
                            ABatchJoinsTheEndAsItsRowsWouldOneByOne);

}  // namespace quilo::test
