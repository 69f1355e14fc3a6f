// The exported menu: its labels and ids, its layout as a panel fetches it, what a panel that
// keeps its items by id shows through the player's changes, and the panel's clicks.
#include "adapters/qt/dbus_menu.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>
#include <iterator>
#include <map>

#include "res/ids.h"
#include "tests/player_fixture.h"
#include "tests/qt/qt_test_support.h"

namespace quilo::qt {
namespace {

using Strings = std::vector<std::string>;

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
                          {MF_STRING, ID_TOPMOST, "常に手前表示(&Z)", true},
                          {MF_STRING, ID_EXIT, "終了(&X)"}});
}

// The separator below the first item of Sample().
const int kSampleSeparator = DBusMenu::ExportedId(Sample().Items(), 1);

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
  // Items by the command they send; the switches checkboxes marked or not.
  const QList<std::pair<int, QVariantMap>> expected = {
      {ID_LIST_OPEN, {{"label", QStringLiteral("ﾘｽﾄを開く(_O)")}}},
      {kSampleSeparator, {{"type", QStringLiteral("separator")}}},
      {ID_CONTINUOUS,
       {{"label", QStringLiteral("連続再生(_E)")},
        {"toggle-type", QStringLiteral("checkmark")},
        {"toggle-state", 1}}},
      {ID_TOPMOST,
       {{"label", QStringLiteral("常に手前表示(_Z)")},
        {"toggle-type", QStringLiteral("checkmark")},
        {"toggle-state", 0}}},
      {ID_EXIT, {{"label", QStringLiteral("終了(_X)")}}},
  };
  ASSERT_EQ(layout.children.size(), expected.size());
  for (int i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(layout.children[i].id, expected[i].first) << i;
    EXPECT_EQ(layout.children[i].properties, expected[i].second) << i;
    EXPECT_TRUE(layout.children[i].children.isEmpty());
  }
  EXPECT_FALSE(menu.Known(ID_STOP));

  // Asked for some properties only, or for no depth.
  DBusMenuLayout labels;
  menu.GetLayout(0, -1, {QStringLiteral("label")}, labels);
  EXPECT_TRUE(labels.children[1].properties.isEmpty());
  EXPECT_EQ(labels.children[2].properties.keys(), QStringList{"label"});
  DBusMenuLayout flat;
  menu.GetLayout(0, 0, {}, flat);
  EXPECT_TRUE(flat.children.isEmpty());
  const auto group = menu.GetGroupProperties({ID_EXIT, ID_STOP}, {});
  ASSERT_EQ(group.size(), 1);
  EXPECT_EQ(group[0].id, static_cast<int>(ID_EXIT));
  EXPECT_EQ(menu.GetProperty(ID_TOPMOST, QStringLiteral("toggle-state")).variant(), QVariant(0));

  // The same items again: no new revision for the panel to fetch.
  menu.SetItems(Sample());
  DBusMenuLayout again;
  EXPECT_EQ(menu.GetLayout(0, -1, {}, again), revision);
  EXPECT_EQ(updates.count(), 1);
  menu.Clear();
  EXPECT_EQ(updates.count(), 2);
  EXPECT_FALSE(menu.Known(ID_LIST_OPEN));
}

TEST(DBusMenuTest, AboutToShowRebuildsAndAClickSendsTheItemsCommand) {
  DBusMenu menu;
  int asked = 0;
  QObject::connect(&menu, &DBusMenu::AboutToShowRequested, [&] {
    ++asked;
    menu.SetItems(Sample());
  });
  EXPECT_TRUE(menu.AboutToShow(0));         // new items: the panel fetches them
  EXPECT_FALSE(menu.AboutToShow(0));        // the same: nothing to fetch
  EXPECT_FALSE(menu.AboutToShow(ID_EXIT));  // items have no menus of their own
  EXPECT_EQ(asked, 2);

  QSignalSpy chosen(&menu, &DBusMenu::Chosen);
  menu.Event(ID_EXIT, QStringLiteral("hovered"), 0);
  menu.Event(kSampleSeparator, QStringLiteral("clicked"), 0);
  menu.Event(0, QStringLiteral("clicked"), 0);        // the root
  menu.Event(ID_STOP, QStringLiteral("clicked"), 0);  // not in the menu now
  EXPECT_EQ(chosen.count(), 0);
  menu.Event(ID_EXIT, QStringLiteral("clicked"), 0);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen[0][0].toUInt(), ID_EXIT);
}

// What a panel shows that imports the menu as KDE Plasma does: one action per id, made with the
// type and toggle type of the first layout that holds it, which later layouts never change;
// later layouts update the properties they carry (and only those), drop the ids they no longer
// hold and give the order.
class PanelImport {
 public:
  void Read(DBusMenu& menu) {
    DBusMenuLayout root;
    menu.GetLayout(0, -1, {}, root);
    std::map<int, Action> kept;
    order_.clear();
    for (const DBusMenuLayout& child : root.children) {
      const auto known = actions_.find(child.id);
      Action action = known != actions_.end() ? known->second : Made(child.properties);
      if (child.properties.contains("label")) action.label = child.properties["label"].toString();
      if (action.checkable && child.properties.contains("toggle-state")) {
        action.checked = child.properties["toggle-state"].toInt() == 1;
      }
      kept[child.id] = action;
      order_.push_back(child.id);
    }
    actions_ = std::move(kept);
  }

  // One line an action: "-" for a separator, else its label, " ✓" after a checked one.
  Strings Shown() const {
    Strings lines;
    for (const int id : order_) {
      const Action& action = actions_.at(id);
      lines.push_back(action.separator ? "-"
                                       : action.label.toStdString() +
                                             (action.checkable && action.checked ? " ✓" : ""));
    }
    return lines;
  }

  // The id of the action shown with a label that begins with text; 0 for none.
  int IdOf(const QString& text) const {
    for (const int id : order_) {
      if (actions_.at(id).label.startsWith(text)) return id;
    }
    return 0;
  }
  const std::vector<int>& order() const { return order_; }

 private:
  struct Action {
    bool separator = false;
    bool checkable = false;
    QString label;
    bool checked = false;
  };
  static Action Made(const QVariantMap& properties) {
    return {properties.value("type").toString() == QStringLiteral("separator"),
            !properties.value("toggle-type").toString().isEmpty(),
            {},
            false};
  }

  std::map<int, Action> actions_;
  std::vector<int> order_;
};

// The player's tray pop-up as the panel should show it.
Strings Expected(const PopupMenu& popup) {
  Strings lines;
  for (const PopupItem& item : popup.Items()) {
    lines.push_back((item.flags & MF_SEPARATOR) ? "-"
                                                : DBusMenu::Label(item.text).toStdString() +
                                                      (item.flags & MF_CHECKED ? " ✓" : ""));
  }
  return lines;
}

class PanelMenuTest : public quilo::test::StartedPlayerTest {
 protected:
  // The export filled as the tray fills it: the tray pop-up built as for a right click.
  void Export() {
    sim.tray.Mouse(WM_RBUTTONUP);
    menu.SetItems(dlg.m_popup);
  }

  DBusMenu menu;
};

TEST_F(PanelMenuTest, APanelThatKeepsItsItemsByIdShowsThePopUpThroughEveryChange) {
  for (const char* path : {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}) AddTrack(path, 30);
  const auto deselect = [this] { sim.list.SetItemState(-1, {0, LVIS_SELECTED | LVIS_FOCUSED}); };
  const struct {
    const char* name;
    std::function<void()> change;
    bool current;  // afterwards
  } steps[] = {
      {"stopped, nothing selected", [] {}, false},
      {"a selection", [this] { sim.list.Select(1); }, false},
      {"the first of three playing", [this] { Play(0); }, true},
      {"the next", [this] { dlg.OnNext(); }, true},
      {"continuous play off", [this] { dlg.OnContinuous(); }, true},
      {"always on top", [this] { dlg.OnTopMost(); }, true},
      {"stopped", [this] { dlg.OnStop(); }, false},
      {"nothing selected", deselect, false},
      {"playing again", [this] { Play(2); }, true},
      {"continuous play on", [this] { dlg.OnContinuous(); }, true},
      {"stopped again", [this] { dlg.OnStop(); }, false},
      {"the list emptied", [this] { dlg.OnDeleteAll(); }, false},
  };
  // A panel reads the layout when the item registers: one does while the player is stopped,
  // one while it plays.
  const std::size_t registers[] = {0, 2};
  std::vector<PanelImport> panels(std::size(registers));
  for (std::size_t s = 0; s < std::size(steps); ++s) {
    SCOPED_TRACE(steps[s].name);
    steps[s].change();
    ASSERT_EQ(dlg.m_current != 0, steps[s].current);
    Export();
    for (std::size_t p = 0; p < panels.size(); ++p) {
      if (s < registers[p]) continue;
      panels[p].Read(menu);
      EXPECT_EQ(panels[p].Shown(), Expected(dlg.m_popup)) << "panel " << p;
    }
  }
}

TEST_F(PanelMenuTest, APanelsClickRunsTheCommandItShowsAndAStaleOneNothing) {
  for (const char* path : {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}) AddTrack(path, 30);
  Play(0);
  Export();
  PanelImport panel;
  panel.Read(menu);
  const int stop = panel.IdOf(QStringLiteral("停止"));
  const int next = panel.IdOf(QStringLiteral("次へ"));
  ASSERT_NE(stop, 0);
  ASSERT_NE(next, 0);

  dlg.OnStop();
  Export();
  // Clicked before the panel has read the new layout: stop and next are gone.
  QSignalSpy chosen(&menu, &DBusMenu::Chosen);
  menu.Event(stop, QStringLiteral("clicked"), 0);
  menu.Event(next, QStringLiteral("clicked"), 0);
  EXPECT_EQ(chosen.count(), 0);

  // Every action the panel shows now sends the command of the pop-up's item in its place.
  panel.Read(menu);
  const std::vector<PopupItem>& items = dlg.m_popup.Items();
  ASSERT_EQ(panel.order().size(), items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    chosen.clear();
    menu.Event(panel.order()[i], QStringLiteral("clicked"), 0);
    if (items[i].flags & MF_SEPARATOR) {
      EXPECT_EQ(chosen.count(), 0) << i;
    } else {
      ASSERT_EQ(chosen.count(), 1) << i;
      EXPECT_EQ(chosen[0][0].toUInt(), items[i].id) << i;
    }
  }
}

}  // namespace
}  // namespace quilo::qt
