// The exported menu: its labels, its layout as a panel fetches it, and the panel's clicks.
#include "adapters/qt/dbus_menu.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "res/ids.h"
#include "tests/qt/qt_test_support.h"

namespace quilo::qt {
namespace {

TEST(DBusMenuTest, LabelsMarkTheMnemonicWithAnUnderscoreAndDoubleTheirOwn) {
  const struct {
    const char* text;
    const char* label;
  } cases[] = {
      {"次へ(&N) - [a_1.mp3]", "次へ(_N) - [a__1.mp3]"},
      {"R&&B - [x.mp3]", "R&B - [x.mp3]"},
      {"end&", "end&"},
      {"終了(&X)", "終了(_X)"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DBusMenu::Label(c.text), QString::fromUtf8(c.label)) << c.text;
  }
}

PopupMenu Sample() {
  return test::MakePopup({{MF_STRING, ID_LIST_OPEN, "ﾘｽﾄを開く(&O)"},
                          {MF_SEPARATOR, ID_SEPARATOR, ""},
                          {MF_CHECKED, ID_CONTINUOUS, "連続再生(&E)"},
                          {MF_STRING, ID_EXIT, "終了(&X)"}});
}

TEST(DBusMenuTest, TheLayoutHoldsThePopUpsItemsInOrderAndChangesOnlyWithThem) {
  DBusMenu menu;
  QSignalSpy updates(&menu, &DBusMenu::LayoutUpdated);
  DBusMenuLayout empty;
  const unsigned first = menu.GetLayout(0, -1, {}, empty);
  EXPECT_TRUE(empty.children.isEmpty());

  menu.SetItems(Sample());
  DBusMenuLayout layout;
  const unsigned revision = menu.GetLayout(0, -1, {}, layout);
  EXPECT_NE(revision, first);
  EXPECT_EQ(updates.count(), 1);
  EXPECT_EQ(layout.properties.value("children-display"), QStringLiteral("submenu"));
  ASSERT_EQ(layout.children.size(), 4);
  const QList<QVariantMap> expected = {
      {{"label", QStringLiteral("ﾘｽﾄを開く(_O)")}},
      {{"type", QStringLiteral("separator")}},
      {{"label", QStringLiteral("連続再生(_E)")},
       {"toggle-type", QStringLiteral("checkmark")},
       {"toggle-state", 1}},
      {{"label", QStringLiteral("終了(_X)")}},
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(layout.children[i].id, i + 1);
    EXPECT_EQ(layout.children[i].properties, expected[i]) << i;
    EXPECT_TRUE(layout.children[i].children.isEmpty());
  }

  // Asked for some properties only, or for no depth.
  DBusMenuLayout labels;
  menu.GetLayout(0, -1, {QStringLiteral("label")}, labels);
  EXPECT_TRUE(labels.children[1].properties.isEmpty());
  EXPECT_EQ(labels.children[2].properties.keys(), QStringList{"label"});
  DBusMenuLayout flat;
  menu.GetLayout(0, 0, {}, flat);
  EXPECT_TRUE(flat.children.isEmpty());
  const auto group = menu.GetGroupProperties({4, 9}, {});
  ASSERT_EQ(group.size(), 1);
  EXPECT_EQ(group[0].id, 4);
  EXPECT_EQ(menu.GetProperty(3, QStringLiteral("toggle-state")).variant(), QVariant(1));

  // The same items again: no new revision for the panel to fetch.
  menu.SetItems(Sample());
  DBusMenuLayout again;
  EXPECT_EQ(menu.GetLayout(0, -1, {}, again), revision);
  EXPECT_EQ(updates.count(), 1);
  menu.Clear();
  EXPECT_EQ(updates.count(), 2);
  EXPECT_FALSE(menu.Known(1));
}

TEST(DBusMenuTest, AboutToShowRebuildsAndAClickSendsTheItemsCommand) {
  DBusMenu menu;
  int asked = 0;
  QObject::connect(&menu, &DBusMenu::AboutToShowRequested, [&] {
    ++asked;
    menu.SetItems(Sample());
  });
  EXPECT_TRUE(menu.AboutToShow(0));   // new items: the panel fetches them
  EXPECT_FALSE(menu.AboutToShow(0));  // the same: nothing to fetch
  EXPECT_FALSE(menu.AboutToShow(3));  // items have no menus of their own
  EXPECT_EQ(asked, 2);

  QSignalSpy chosen(&menu, &DBusMenu::Chosen);
  menu.Event(3, QStringLiteral("hovered"), 0);
  menu.Event(2, QStringLiteral("clicked"), 0);  // a separator
  menu.Event(0, QStringLiteral("clicked"), 0);  // the root
  EXPECT_EQ(chosen.count(), 0);
  menu.Event(4, QStringLiteral("clicked"), 0);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen[0][0].toUInt(), ID_EXIT);
}

}  // namespace
}  // namespace quilo::qt
