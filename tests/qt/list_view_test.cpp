// Widget tests of the playlist view: columns, cells, selection and keys.
#include "adapters/qt/list_view.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>

#include "res/dialogs.h"

namespace quilo::qt {
namespace {

class ListViewTest : public ::testing::Test {
 protected:
  ListViewTest() {
    list.InsertColumn(0, dialog::kColumnFileName, 220);
    list.InsertColumn(1, dialog::kColumnTime, 50);
    list.InsertColumn(2, dialog::kColumnBitRate, 60);
    list.resize(600, 300);
  }

  void Fill(int rows) {
    for (int i = 0; i < rows; ++i) list.InsertItem(i, "/music/" + std::to_string(i) + ".mp3");
  }
  int Focused() const { return list.currentIndex().isValid() ? list.currentIndex().row() : -1; }
  void Select(int pos) {
    list.SetItemState(pos, {LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED});
  }

  ListView list;
};

TEST_F(ListViewTest, ColumnsShowTheirHeadingsLeftAlignedAndKeepTheirWidths) {
  const EntryModel& model = list.model();
  ASSERT_EQ(model.columnCount(), 3);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
            QStringLiteral("ファイル名"));
  EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
            QStringLiteral("時間"));
  EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
            QStringLiteral("BitRate"));
  EXPECT_EQ(list.GetColumnWidth(0), 220);
  EXPECT_EQ(list.GetColumnWidth(1), 50);
  // The last column does not stretch to the view's width.
  EXPECT_EQ(list.GetColumnWidth(2), 60);

  list.SetColumnWidth(1, 95);
  list.SetColumnWidth(2, 3);
  EXPECT_EQ(list.GetColumnWidth(1), 95);
  EXPECT_EQ(list.GetColumnWidth(2), 3);

  Fill(1);
  for (int column = 0; column < 3; ++column) {
    const auto alignment =
        model.data(model.index(0, column), Qt::TextAlignmentRole).value<Qt::Alignment>();
    EXPECT_TRUE(alignment.testFlag(Qt::AlignLeft)) << column;
  }
  EXPECT_FALSE(list.isSortingEnabled());
  EXPECT_FALSE(list.header()->sectionsClickable());
  EXPECT_FALSE(list.rootIsDecorated());
  EXPECT_TRUE(list.uniformRowHeights());
  EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
}

TEST_F(ListViewTest, CellsGiveBackTheirBytesAndShowThemDecoded) {
  struct Case {
    std::string bytes;
    QString shown;
  };
  // A cell shows the start of a very long text, cut before the character that would cross
  // EntryModel::kShownBytes; its bytes stay whole.
  std::string longText = "//";
  while (longText.size() < 3 * EntryModel::kShownBytes) longText += "曲";
  const qsizetype shownLong = EntryModel::kShownBytes - 2;  // "//" and whole characters
  const Case cases[] = {
      {"/home/user/曲/さくら.mp3", QStringLiteral("/home/user/曲/さくら.mp3")},
      {"bad\xff\xfe.mp3", QStringLiteral("bad\uFFFD\uFFFD.mp3")},
      {std::string("nul\0byte", 8), QString::fromUtf8("nul\0byte", 8)},
      {"", QString()},
      {longText, QString::fromUtf8(longText.data(), shownLong)},
  };
  for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
    const Case& c = cases[row];
    list.InsertItem(row, c.bytes);
    list.SetItemText(row, 1, c.bytes);
    list.SetItemText(row, 2, "128kbps");
  }
  const EntryModel& model = list.model();
  for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
    const Case& c = cases[row];
    for (int column = 0; column < 2; ++column) {
      SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
      EXPECT_EQ(list.GetItemText(row, column), c.bytes);
      const QByteArray raw =
          model.data(model.index(row, column), EntryModel::kRawBytesRole).toByteArray();
      EXPECT_EQ(std::string(raw.constData(), raw.size()), c.bytes);
      EXPECT_EQ(model.data(model.index(row, column), Qt::DisplayRole).toString(), c.shown);
    }
    EXPECT_TRUE(list.ContainsItemText(c.bytes));
  }
  EXPECT_EQ(list.GetItemText(0, 2), "128kbps");
  EXPECT_FALSE(list.ContainsItemText("bad"));
  EXPECT_EQ(list.GetItemText(99, 0), "");
}

TEST_F(ListViewTest, TheSelectionStaysOnItsRowAsRowsComeAndGo) {
  Fill(3);
  Select(1);
  list.InsertItem(0, "/new/first.mp3");
  EXPECT_EQ(list.GetNextSelectedItem(-1), 2);
  list.InsertItem(99, "/new/last.mp3");
  EXPECT_EQ(list.GetItemText(4, 0), "/new/last.mp3");
  list.DeleteItem(0);
  EXPECT_EQ(list.GetNextSelectedItem(-1), 1);
  EXPECT_EQ(list.GetItemText(1, 0), "/music/1.mp3");
  list.DeleteItem(7);
  list.DeleteItem(-1);
  EXPECT_EQ(list.GetItemCount(), 4);
  list.DeleteItem(1);
  EXPECT_EQ(list.GetNextSelectedItem(-1), -1);
  list.DeleteAllItems();
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_FALSE(list.ContainsItemText("/music/0.mp3"));
}

// A batch reaches the view as one insertion of all its rows.
TEST_F(ListViewTest, ABatchReachesTheViewAsOneInsertion) {
  const EntryModel& model = list.model();
  Fill(2);
  int insertions = 0;
  QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                   [&](const QModelIndex&, int first, int last) {
                     ++insertions;
                     EXPECT_EQ(first, 2);
                     EXPECT_EQ(last, 4);
                   });
  auto batch = list.NewBatch();
  for (const char* path : {"/new/a.mp3", "/new/b.mp3", "/new/c.mp3"}) batch->Add(path);
  batch->Prepare();
  list.AppendBatch(std::move(batch));
  EXPECT_EQ(insertions, 1);
  ASSERT_EQ(model.rowCount(), 5);
  EXPECT_EQ(model.data(model.index(4, 0), Qt::DisplayRole).toString(), "/new/c.mp3");
  list.AppendBatch(list.NewBatch());  // an empty one tells the view nothing
  EXPECT_EQ(insertions, 1);
}

TEST_F(ListViewTest, ItemStatesFollowSingleSelection) {
  constexpr unsigned kBoth = LVIS_SELECTED | LVIS_FOCUSED;
  struct Step {
    int pos;
    unsigned state;
    unsigned mask;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int selected;
    int focused;
  };
  const Case cases[] = {
      {"select and focus a row", {{2, kBoth, kBoth}}, 2, 2},
      {"selecting deselects the other",
       {{1, kBoth, kBoth}, {3, LVIS_SELECTED, LVIS_SELECTED}},
       3,
       1},
      {"deselect that row", {{2, kBoth, kBoth}, {2, 0, LVIS_SELECTED}}, -1, 2},
      {"deselect another row", {{2, kBoth, kBoth}, {1, 0, LVIS_SELECTED}}, 2, 2},
      {"deselect every row", {{2, kBoth, kBoth}, {-1, 0, kBoth}}, -1, -1},
      {"select every row ends on the last", {{-1, kBoth, kBoth}}, 4, 4},
      {"focus only", {{1, kBoth, kBoth}, {3, LVIS_FOCUSED, LVIS_FOCUSED}}, 1, 3},
      {"unfocus another row", {{1, kBoth, kBoth}, {3, 0, LVIS_FOCUSED}}, 1, 1},
      {"past the end", {{1, kBoth, kBoth}, {5, 0, kBoth}, {9, kBoth, kBoth}}, 1, 1},
      {"before the start", {{1, kBoth, kBoth}, {-2, kBoth, kBoth}}, 1, 1},
      {"mask without the bits", {{1, kBoth, kBoth}, {3, kBoth, 0}}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list.DeleteAllItems();
    Fill(5);
    for (const Step& s : c.steps) list.SetItemState(s.pos, {s.state, s.mask});
    EXPECT_EQ(list.GetNextSelectedItem(-1), c.selected);
    EXPECT_EQ(Focused(), c.focused);
    EXPECT_LE(list.selectionModel()->selectedRows().size(), 1);
  }
}

TEST_F(ListViewTest, NextSelectedItemLooksAfterStart) {
  Fill(5);
  Select(2);
  EXPECT_EQ(list.GetNextSelectedItem(-1), 2);
  EXPECT_EQ(list.GetNextSelectedItem(1), 2);
  EXPECT_EQ(list.GetNextSelectedItem(2), -1);
  EXPECT_EQ(list.GetNextSelectedItem(4), -1);
}

TEST_F(ListViewTest, CursorKeysSelectTheFocusedRowEvenWhereTheyCannotMove) {
  struct Case {
    int rows;
    int focused;
    Qt::Key key;
    int selected;
  };
  const Case cases[] = {
      {1, 0, Qt::Key_Down, 0}, {3, 2, Qt::Key_Down, 2},  {3, 0, Qt::Key_Up, 0},
      {3, 1, Qt::Key_Down, 2}, {3, -1, Qt::Key_Down, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows, focus " << c.focused << ", key " << c.key);
    list.DeleteAllItems();
    Fill(c.rows);
    if (c.focused >= 0) list.SetItemState(c.focused, {LVIS_FOCUSED, LVIS_FOCUSED});
    QTest::keyClick(&list, c.key);
    EXPECT_EQ(list.GetNextSelectedItem(-1), c.selected);
    EXPECT_EQ(Focused(), c.selected);
  }
}

}  // namespace
}  // namespace quilo::qt
