// The list's pop-up menu and the item texts that name entries.
#include <gtest/gtest.h>

#include "tests/player_fixture.h"

namespace quilo {
namespace {

using Strings = std::vector<std::string>;

class ListPopupTest : public test::StartedPlayerTest {
 protected:
  void RequestAt(int control, Point point) {
    sim.window.Deliver([=](WindowHandler& h) { h.OnContextMenu(control, point); });
  }
  Strings ListPopup() {
    RequestAt(IDC_LIST, {10, 20});
    return LastPopup();
  }
  void Deselect() { sim.list.SetItemState(-1, {0, LVIS_SELECTED | LVIS_FOCUSED}); }
};

const Strings kTail = {"-", "109 連続再生(&E) ✓", "106 常に手前表示(&Z)", "-", "1004 設定(&R)",
                       "-", "1002 終了(&X)"};

Strings WithTail(Strings head) {
  head.insert(head.end(), kTail.begin(), kTail.end());
  return head;
}

TEST_F(ListPopupTest, OffersWhatCanRunNow) {
  EXPECT_EQ(ListPopup(), WithTail({"32782 一覧に追加(&I)"}));  // no separator at the top

  AddTrack("/m/a.mp3", 30);
  AddTrack("/m/b.mp3", 30);
  EXPECT_EQ(ListPopup(), WithTail({"32782 一覧に追加(&I)", "108 全て削除(&A)"}));

  sim.list.Select(1);
  EXPECT_EQ(ListPopup(), WithTail({"1001 再生(&P)", "-", "32782 一覧に追加(&I)",
                                   "107 一覧から削除(&D)", "108 全て削除(&A)"}));

  Play(0);
  EXPECT_EQ(ListPopup(), WithTail({"1001 再生(&P)", "110 停止(&S)", "-", "32782 一覧に追加(&I)",
                                   "107 一覧から削除(&D)", "108 全て削除(&A)"}));

  // A track that ended by itself is still current: stop stays on offer.
  dlg.m_settingsDlg.m_settings.continuous = 0;
  TickAt(60);
  Deselect();
  EXPECT_EQ(ListPopup(), (Strings{"110 停止(&S)", "-", "32782 一覧に追加(&I)", "108 全て削除(&A)",
                                  "-", "109 連続再生(&E)", "106 常に手前表示(&Z)", "-",
                                  "1004 設定(&R)", "-", "1002 終了(&X)"}));
}

TEST_F(ListPopupTest, OpensAtTheRequestsPointForTheListOnly) {
  RequestAt(0, {5, 5});
  EXPECT_TRUE(sim.window.popups.empty());
  // From the keyboard the window gives the current row's position; it is taken as it is.
  RequestAt(IDC_LIST, {-3, 70000});
  ASSERT_EQ(sim.window.popups.size(), 1u);
  EXPECT_EQ(sim.window.popups[0].point.x, -3);
  EXPECT_EQ(sim.window.popups[0].point.y, 70000);
  EXPECT_EQ(sim.window.popups[0].flags, TPM_LEFTALIGN | TPM_RIGHTBUTTON);
  EXPECT_EQ(sim.window.foregroundRequests, 0);
}

TEST_F(ListPopupTest, AChosenItemRunsAsTheMenuBarsCommandDoes) {
  AddTrack("/m/a.mp3", 30);
  AddTrack("/m/b.mp3", 30);
  sim.list.Select(0);
  sim.window.ChoosePopupItem(ID_DELETE);
  ListPopup();
  EXPECT_EQ(Paths(), (Strings{"/m/b.mp3"}));
  EXPECT_EQ(dlg.m_modified, 1);
  sim.window.ChoosePopupItem(ID_CONTINUOUS);
  ListPopup();
  EXPECT_EQ(dlg.m_settingsDlg.m_settings.continuous, 0);
  EXPECT_FALSE(sim.menuBar.checked.at(ID_CONTINUOUS));
  // Only what the menu offers can be chosen: nothing is selected, so there is no delete.
  sim.window.ChoosePopupItem(ID_DELETE);
  ListPopup();
  EXPECT_EQ(Paths(), (Strings{"/m/b.mp3"}));
}

TEST_F(ListPopupTest, EntryLabelsNameTheFileAndAreCutAtACharacterBoundary) {
  const std::string longName = std::string(250, 'x') + "あいうえお.mp3";  // 269 bytes
  AddEntries({"/音楽/さくら.mp3", "さくら.mp3", "/" + longName});
  struct Case {
    std::string label;
    int index;
    std::string text;
  } cases[] = {
      {"再生(&P)", 0, "再生(&P) - [さくら.mp3]"},
      {"再生(&P)", 1, "再生(&P) - [さくら.mp3]"},  // no '/': the whole path
      {"再生(&P)", 3, "再生(&P) - []"},            // no such entry
      // The name keeps 259 bytes; the text is cut at byte 279, inside あ, which goes whole.
      {"とても長いラベル", 2, "とても長いラベル - [" + std::string(250, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = dlg.FormatEntryLabel(c.label, c.index, 280);
    EXPECT_EQ(text, c.text);
    EXPECT_LE(text.size(), 279u);
  }
}

}  // namespace
}  // namespace quilo
