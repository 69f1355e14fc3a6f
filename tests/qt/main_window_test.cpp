// Widget tests of the main window: menus, the run, its end, timers, keys and list clicks.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "adapters/qt/desktop.h"
#include "adapters/qt/run_state.h"
#include "platform/base/popup_menu.h"
#include "platform/base/tray_tip.h"
#include "qt_test_support.h"
#include "res/dialogs.h"
#include "res/ids.h"
#include "res/menu.h"

namespace quilo::qt {
namespace {

using test::ModalAnswer;
using test::RecordingHandler;
using test::WaitUntil;

// A double click as the desktop delivers it: press, release, press, double click, release.
void DoubleClick(QWidget* widget, QPoint at) {
  QTest::mouseClick(widget, Qt::LeftButton, {}, at);
  QTest::mousePress(widget, Qt::LeftButton, {}, at);
  QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(at), QPointF(widget->mapToGlobal(at)),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &second);
  QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() {
    // As the player does: shown on the first OnShowWindow, the list laid over the client area.
    handler.react = [this](const std::string& line) {
      if (line == "show 1" && !window().isVisible()) window().ShowWindow(SW_SHOWNORMAL);
      if (line.rfind("size ", 0) == 0) {
        window().list().SetWindowPos(0, 0, window().centralWidget()->width(),
                                     window().centralWidget()->height());
      }
    };
  }
  ~MainWindowTest() override {
    // A run ended by PostQuit leaves Qt refusing new loops until the application loop has run.
    if (QuitRequested()) {
      QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
      QCoreApplication::exec();
    }
  }

  MainWindow& window() { return desktop.mainWindow(); }

  // Runs the window; body runs inside its loop, then the run ends with 0 unless body ended it.
  int RunWith(const std::function<void()>& body) {
    QTimer::singleShot(0, [this, body] {
      body();
      window().EndDialog(0);
    });
    return desktop.Run(handler);
  }

  QtDesktop desktop;
  RecordingHandler handler;
};

TEST_F(MainWindowTest, MenuBarFollowsTheMenuTable) {
  const QList<QAction*> popups = window().menuBar()->actions();
  ASSERT_EQ(popups.size(), static_cast<qsizetype>(kMainMenu.size()));
  for (std::size_t p = 0; p < kMainMenu.size(); ++p) {
    SCOPED_TRACE(kMainMenu[p].title);
    EXPECT_EQ(popups[p]->text().toStdString(), kMainMenu[p].title);
    const QList<QAction*> items = popups[p]->menu()->actions();
    ASSERT_EQ(items.size(), static_cast<qsizetype>(kMainMenu[p].items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
      const unsigned id = kMainMenu[p].items[i];
      if (id == ID_SEPARATOR) {
        EXPECT_TRUE(items[i]->isSeparator()) << i;
        continue;
      }
      const char* text = FindCommand(kCommands, id)->barText;
      EXPECT_EQ(items[i]->text().toStdString(), text);
      EXPECT_EQ(window().action(id), items[i]);
      EXPECT_TRUE(items[i]->shortcut().isEmpty()) << text;
      EXPECT_TRUE(items[i]->isEnabled());
      EXPECT_FALSE(items[i]->isChecked());
    }
  }
}

TEST_F(MainWindowTest, MenuCommandsReachTheHandlerAndMarksStayThePlayers) {
  MenuBar& menus = desktop.menuBar();
  RunWith([&] {
    window().action(ID_PLAY)->trigger();
    menus.EnableItem(ID_STOP, false);
    window().action(ID_STOP)->trigger();
    menus.CheckItem(ID_CONTINUOUS, true);
    window().action(ID_CONTINUOUS)->trigger();
    window().action(ID_TOPMOST)->trigger();
  });
  EXPECT_EQ(handler.With("command"),
            (std::vector<std::string>{"command 1001", "command 109", "command 106"}));
  EXPECT_FALSE(window().action(ID_STOP)->isEnabled());
  EXPECT_TRUE(window().action(ID_CONTINUOUS)->isChecked());
  EXPECT_FALSE(window().action(ID_TOPMOST)->isChecked());
  menus.EnableItem(ID_STOP, true);
  menus.CheckItem(ID_CONTINUOUS, false);
  EXPECT_TRUE(window().action(ID_STOP)->isEnabled());
  EXPECT_FALSE(window().action(ID_CONTINUOUS)->isChecked());
}

TEST_F(MainWindowTest, RunShowsTheWindowAfterTheFirstShowUnlessTheHandlerHidIt) {
  bool hiddenAtFirstShow = false;
  handler.react = [&](const std::string& line) {
    if (line == "show 1" && handler.Count("show 1") == 1) hiddenAtFirstShow = !window().isVisible();
  };
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(window().isVisible());  // created visible, as a first show that failed leaves it
    window().EndDialog(42);
  });
  EXPECT_EQ(desktop.Run(handler), 42);
  ASSERT_GE(handler.log.size(), 2u);
  EXPECT_EQ(handler.log[0], "init");
  EXPECT_EQ(handler.log[1], "show 1");
  EXPECT_TRUE(hiddenAtFirstShow);
}

TEST_F(MainWindowTest, AWindowHiddenByTheFirstShowStaysHidden) {
  handler.react = [&](const std::string& line) {
    if (line == "show 1") window().SetWindowPos(ZOrder::HWND_TOP, 10, 10, 300, 200, SWP_HIDEWINDOW);
  };
  QTimer::singleShot(0, [&] {
    EXPECT_FALSE(window().isVisible());
    window().EndDialog(1);
  });
  EXPECT_EQ(desktop.Run(handler), 1);
}

TEST_F(MainWindowTest, TheFirstShowIsReportedOnce) {
  const int result = RunWith([] {});
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(window().isVisible());
  EXPECT_EQ(handler.Count("show 1"), 1);
}

TEST_F(MainWindowTest, EndDialogDuringInitialisationEndsTheRunWithoutALoop) {
  handler.react = [&](const std::string& line) {
    if (line == "init") window().EndDialog(7);
  };
  EXPECT_EQ(desktop.Run(handler), 7);
  EXPECT_EQ(handler.log, (std::vector<std::string>{"init", "show 1"}));
}

TEST_F(MainWindowTest, EndDialogWaitsForAnOpenBox) {
  int answer = 0;
  int looks = 0;
  QTimer::singleShot(0, [&] {
    ModalAnswer reply([&](QWidget& box) {
      if (++looks == 1) window().EndDialog(3);
      if (looks < 5) return false;  // the box stays open meanwhile
      static_cast<QMessageBox&>(box).button(QMessageBox::Ok)->click();
      return true;
    });
    answer = desktop.boxes().Show("text", "caption", MB_OK);
  });
  EXPECT_EQ(desktop.Run(handler), 3);
  EXPECT_EQ(looks, 5);
  EXPECT_EQ(answer, IDOK);
}

TEST_F(MainWindowTest, PostQuitEndsEveryLoopAndDeliversNothingMore) {
  int answer = 0;
  std::size_t linesAtQuit = 0;
  desktop.window().SetTimer(TIMER_PROGRESS, 10);
  const int result = RunWith([&] {
    ModalAnswer reply([&](QWidget&) {
      linesAtQuit = handler.log.size();
      window().PostQuit(5);
      return true;
    });
    answer = desktop.boxes().Show("text", "caption", MB_YESNO);
    // Whatever the handler still asks for returns at once.
    EXPECT_EQ(desktop.boxes().Show("again", "caption", MB_YESNOCANCEL), IDCANCEL);
    desktop.window().SendClose();
  });
  EXPECT_EQ(result, 5);
  EXPECT_EQ(answer, IDNO);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  WaitUntil([] { return false; }, 50);
  EXPECT_EQ(handler.log.size(), linesAtQuit);
}

TEST_F(MainWindowTest, TimersTickRestartAndStop) {
  Window& w = desktop.window();
  RunWith([&] {
    EXPECT_EQ(w.SetTimer(TIMER_PROGRESS, 10), TIMER_PROGRESS);
    EXPECT_EQ(w.SetTimer(TIMER_PROGRESS, 10), TIMER_PROGRESS);  // restarted, not doubled
    EXPECT_EQ(w.SetTimer(TIMER_START_MINIMIZED, 10), TIMER_START_MINIMIZED);
    EXPECT_TRUE(
        WaitUntil([&] { return handler.Count("timer 1") >= 3 && handler.Count("timer 2") >= 1; }));
    EXPECT_TRUE(w.KillTimer(TIMER_PROGRESS));
    EXPECT_FALSE(w.KillTimer(TIMER_PROGRESS));
    EXPECT_FALSE(w.KillTimer(99));
    const int ticks = handler.Count("timer 1");
    WaitUntil([] { return false; }, 60);
    EXPECT_EQ(handler.Count("timer 1"), ticks);
    EXPECT_TRUE(w.KillTimer(TIMER_START_MINIMIZED));
  });
}

TEST_F(MainWindowTest, TimersTickWhileABoxIsOpen) {
  RunWith([&] {
    desktop.window().SetTimer(TIMER_PROGRESS, 10);
    ModalAnswer reply([&](QWidget& box) {
      if (handler.Count("timer 1") < 3) return false;
      static_cast<QMessageBox&>(box).button(QMessageBox::Ok)->click();
      return true;
    });
    EXPECT_EQ(desktop.boxes().Show("text", "caption", MB_OK), IDOK);
    desktop.window().KillTimer(TIMER_PROGRESS);
  });
  EXPECT_GE(handler.Count("timer 1"), 3);
}

TEST_F(MainWindowTest, TheCloseBoxOnlyAsksTheHandler) {
  RunWith([&] {
    window().close();
    desktop.window().SendClose();
  });
  EXPECT_EQ(handler.Count("close"), 2);
  EXPECT_TRUE(window().isVisible());
}

// Esc asks as the close box does.
TEST_F(MainWindowTest, EnterAndEscAnywhereInTheWindowAreOkAndClose) {
  ListView& list = window().list();
  RunWith([&] {
    list.InsertColumn(0, dialog::kColumnFileName, 200);
    list.InsertItem(0, "/a.mp3");
    list.SetItemState(0, {LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED});
    QTest::keyClick(&list, Qt::Key_Return);
    QTest::keyClick(&list, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(&list, Qt::Key_Escape);
    QTest::keyClick(&window(), Qt::Key_Return);
    QTest::keyClick(&window(), Qt::Key_Escape);
    QTest::keyClick(&list, Qt::Key_F2);  // no editing, nothing delivered
    QTest::keyClick(&list, Qt::Key_A);
  });
  EXPECT_EQ(handler.Count("ok"), 3);
  EXPECT_EQ(handler.Count("close"), 2);
  EXPECT_EQ(handler.Count("cancel"), 0);
  EXPECT_EQ(list.GetItemText(0, 0), "/a.mp3");
}

TEST_F(MainWindowTest, AHeldReturnIsOneOk) {
  ListView& list = window().list();
  RunWith([&] {
    list.InsertColumn(0, dialog::kColumnFileName, 200);
    list.InsertItem(0, "/a.mp3");
    list.SetItemState(0, {LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED});
    // Held down: the first press, then the desktop's repeats, then the release; in the list
    // and in the window itself.
    for (QWidget* widget : {static_cast<QWidget*>(&list), static_cast<QWidget*>(&window())}) {
      for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        for (int i = 0; i < 5; ++i) {
          QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), i > 0);
          QApplication::sendEvent(widget, &press);
        }
        QTest::keyRelease(widget, key);
      }
    }
  });
  EXPECT_EQ(handler.Count("ok"), 4);
}

// The command table's keys reach the handler from the window and its list, and never while a
// box is open over it.
TEST_F(MainWindowTest, TheTablesKeysActInTheWindowOutsideBoxesOnly) {
  ListView& list = window().list();
  auto show = handler.react;
  handler.react = [&](const std::string& line) {
    show(line);
    if (line != "accelerator " + std::to_string(ID_SETTINGS)) return;
    ModalAnswer reply([&](QWidget& box) {
      QTest::keyClick(&box, Qt::Key_O, Qt::ControlModifier);
      QTest::keyClick(&list, Qt::Key_Delete);
      static_cast<QMessageBox&>(box).button(QMessageBox::Ok)->click();
      return true;
    });
    desktop.boxes().Show("box", "caption", MB_OK);
  };
  std::vector<std::string> expected;
  RunWith([&] {
    list.InsertColumn(0, dialog::kColumnFileName, 200);
    list.InsertItem(0, "/a.mp3");
    for (const Command& command : kCommands) {
      const Accelerator& key = command.key;
      if (key.key == 0) continue;
      // Back from the box, the window takes the keyboard again.
      window().activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
      const int code = key.key == VK_DELETE ? Qt::Key_Delete : static_cast<int>(key.key);
      QTest::keyClick(&list, Qt::Key(code),
                      key.flags & FCONTROL ? Qt::ControlModifier : Qt::NoModifier);
      expected.push_back("accelerator " + std::to_string(command.id));
    }
    QTest::keyClick(&window(), Qt::Key_Delete);
    expected.push_back("accelerator " + std::to_string(ID_DELETE));
    QTest::keyClick(&list, Qt::Key_Q, Qt::ControlModifier);  // not in the table
  });
  EXPECT_EQ(handler.With("accelerator"), expected);
  EXPECT_TRUE(handler.With("command").empty());
  EXPECT_EQ(list.GetItemCount(), 1);  // the list deletes nothing by itself
}

TEST_F(MainWindowTest, ListClicksDoubleClicksAndArrows) {
  ListView& list = window().list();
  int selectedAtClick = -2;
  auto show = handler.react;
  handler.react = [&](const std::string& line) {
    show(line);
    if (line == "click") selectedAtClick = list.GetNextSelectedItem(-1);
  };
  RunWith([&] {
    list.InsertColumn(0, dialog::kColumnFileName, 200);
    for (int i = 0; i < 4; ++i) list.InsertItem(i, "/music/" + std::to_string(i) + ".mp3");
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(list.model().index(2, 0)).center());
    EXPECT_EQ(selectedAtClick, 2);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.GetNextSelectedItem(-1), 3);
    QTest::keyClick(&list, Qt::Key_Up);
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(list.GetNextSelectedItem(-1), 1);
    DoubleClick(list.viewport(), list.visualRect(list.model().index(0, 0)).center());
    EXPECT_EQ(list.GetNextSelectedItem(-1), 0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      QPoint(5, list.viewport()->height() - 3));
    EXPECT_EQ(selectedAtClick, -1);  // below the rows: nothing selected
    DoubleClick(list.viewport(), QPoint(5, list.viewport()->height() - 3));
  });
  EXPECT_EQ(handler.Count("dblclk"), 2);
  // The single clicks and the first halves of the double clicks; the second halves are no click.
  EXPECT_EQ(handler.Count("click"), 4);
}

TEST_F(MainWindowTest, DraggingAColumnBorderEndsInOneEndTrack) {
  ListView& list = window().list();
  RunWith([&] {
    list.InsertColumn(0, dialog::kColumnFileName, 200);
    list.InsertColumn(1, dialog::kColumnTime, 50);
    list.InsertColumn(2, dialog::kColumnBitRate, 60);
    list.InsertItem(0, "/b.mp3");
    list.InsertItem(0, "/a.mp3");
    list.SetColumnWidth(0, 180);  // the player's own change is no drag

    QWidget* header = list.header()->viewport();
    const int y = header->height() / 2;
    const QPoint border(list.header()->sectionViewportPosition(0) + 180 - 1, y);
    QTest::mousePress(header, Qt::LeftButton, {}, border);
    QMouseEvent drag(QEvent::MouseMove, QPointF(border + QPoint(40, 0)),
                     header->mapToGlobal(QPointF(border + QPoint(40, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header, &drag);
    QTest::mouseRelease(header, Qt::LeftButton, {}, border + QPoint(40, 0));
    WaitUntil([&] { return handler.Count("endtrack") > 0; });
    EXPECT_EQ(list.GetColumnWidth(0), 220);

    // A click on a heading neither sorts nor tracks.
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(20, y));
    QCoreApplication::processEvents();
  });
  EXPECT_EQ(handler.Count("endtrack"), 1);
  EXPECT_EQ(list.GetItemText(0, 0), "/a.mp3");
}

TEST_F(MainWindowTest, CaptionAndIcon) {
  Window& w = desktop.window();
  EXPECT_EQ(window().windowTitle(), QStringLiteral("Quilo"));  // the template's, until the player's
  w.SetCaption("Quilo - さくら[*].mp3");
  EXPECT_EQ(window().windowTitle(), QStringLiteral("Quilo - さくら[*][*].mp3"));
  window().show();
  EXPECT_EQ(window().windowHandle()->title(), QStringLiteral("Quilo - さくら[*].mp3"));

  const qint64 before = window().windowIcon().cacheKey();
  w.SetIcon(12345);
  EXPECT_EQ(window().windowIcon().cacheKey(), before);
  w.SetIcon(IDR_MAINICON);
  const QList<QSize> sizes = window().windowIcon().availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(16, 16)));
  EXPECT_TRUE(sizes.contains(QSize(32, 32)));
}

}  // namespace
}  // namespace quilo::qt

namespace quilo::qt {
namespace {

using test::MakePopup;
using test::WaitUntil;

class ShellEventsTest : public MainWindowTest {
 protected:
  // A drop as Qt delivers it to the window: the enter, then the drop itself.
  bool DropOn(const QList<QUrl>& urls, Qt::DropActions offered) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(20, 40);
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window(), &drop);
    dropAction = drop.dropAction();
    return drop.isAccepted();
  }
  void FillList(int rows) {
    ListView& list = window().list();
    list.InsertColumn(0, dialog::kColumnFileName, 200);
    for (int i = 0; i < rows; ++i) list.InsertItem(i, "/m/" + std::to_string(i) + ".mp3");
  }

  Qt::DropAction dropAction = Qt::IgnoreAction;
};

TEST_F(ShellEventsTest, DroppedLocalFilesArriveInOrderAsBytesAfterTheDrop) {
  RunWith([&] {
    EXPECT_TRUE(window().acceptDrops());
    const QList<QUrl> urls{QUrl::fromLocalFile(QStringLiteral("/m/b.mp3")),
                           QUrl(QStringLiteral("https://example.org/c.mp3")),
                           QUrl::fromLocalFile(QStringLiteral("/音楽/さくら #1.wav"))};
    EXPECT_TRUE(DropOn(urls, Qt::CopyAction | Qt::MoveAction));
    EXPECT_EQ(dropAction, Qt::CopyAction);      // never a move: the source keeps its files
    EXPECT_TRUE(handler.With("drop").empty());  // not inside the drop itself
    EXPECT_TRUE(WaitUntil([&] { return !handler.With("drop").empty(); }));

    EXPECT_FALSE(DropOn({QUrl(QStringLiteral("https://example.org/d.mp3"))}, Qt::CopyAction));
    EXPECT_FALSE(DropOn({QUrl::fromLocalFile(QStringLiteral("/m/e.mp3"))}, Qt::MoveAction));
    desktop.window().DragAcceptFiles(false);
    EXPECT_FALSE(window().acceptDrops());
    desktop.window().DragAcceptFiles(true);
    WaitUntil([] { return false; }, 30);
  });
  EXPECT_EQ(handler.With("drop"), (std::vector<std::string>{"drop /m/b.mp3 /音楽/さくら #1.wav"}));
}

TEST_F(ShellEventsTest, TheMenuKeyAndShiftF10AskForTheListsPopUpAtTheCurrentRow) {
  ListView& list = window().list();
  RunWith([&] {
    FillList(6);
    list.SetItemState(3, {LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED});
    QApplication::setActiveWindow(&window());
    list.setFocus();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == &list; }));
    // The Menu key: the window system's keyboard request, which Qt hands to the focused widget.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, {}, {});
    QApplication::sendEvent(window().windowHandle(), &menuKey);
    QTest::keyClick(&list, Qt::Key_F10, Qt::ShiftModifier);
    QTest::keyClick(&list, Qt::Key_F10);  // F10 alone asks for nothing
    // The mouse: at the pointer.
    const QPoint row = list.visualRect(list.model().index(1, 0)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, row, list.viewport()->mapToGlobal(row));
    QApplication::sendEvent(list.viewport(), &click);
    // Elsewhere in the window: its own request, which the player does not take.
    QContextMenuEvent bar(QContextMenuEvent::Mouse, {5, 5}, window().mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(window().menuBar(), &bar);
  });
  auto Line = [](int control, QPoint at) {
    return "context " + std::to_string(control) + " " + std::to_string(at.x()) + " " +
           std::to_string(at.y());
  };
  // From the keyboard: the current row's centre, on the row itself (below the headings).
  const QPoint key =
      list.viewport()->mapToGlobal(list.visualRect(list.model().index(3, 0)).center());
  ASSERT_GT(key.y(), list.viewport()->mapToGlobal(QPoint(0, 0)).y());
  const QPoint row =
      list.viewport()->mapToGlobal(list.visualRect(list.model().index(1, 0)).center());
  EXPECT_EQ(handler.With("context"),
            (std::vector<std::string>{Line(IDC_LIST, key), Line(IDC_LIST, key), Line(IDC_LIST, row),
                                      Line(0, window().mapToGlobal(QPoint(5, 5)))}));
}

TEST_F(ShellEventsTest, APopUpShowsItsItemsAtThePointAndTheChosenOneComesAfterwards) {
  const PopupMenu menu = MakePopup({{MF_STRING, ID_PLAY, "再生(&P) - [さくら.mp3]"},
                                    {MF_SEPARATOR, ID_SEPARATOR, ""},
                                    {MF_CHECKED, ID_CONTINUOUS, "連続再生(&E)"},
                                    {MF_STRING, ID_EXIT, "終了(&X)"}});
  QStringList seen;
  QPoint shownAt;
  bool nested = true;
  // Picks the item with this text in the open pop-up, or dismisses it with Esc.
  QTimer poll;
  QString pick;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!open || !open->isVisible()) return;
    poll.stop();
    shownAt = open->pos();
    nested = desktop.window().TrackPopupMenu(menu, 0, {0, 0});
    seen.clear();
    for (QAction* action : open->actions()) {
      seen << (action->isSeparator() ? QStringLiteral("-")
                                     : action->text() + (action->isChecked() ? "+" : ""));
      if (action->text() == pick) open->setActiveAction(action);
    }
    QTest::keyClick(open, pick.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
  });
  auto answer = [&](const QString& item) {
    pick = item;
    poll.start(5);
  };
  RunWith([&] {
    answer(QStringLiteral("連続再生(&E)"));
    EXPECT_TRUE(desktop.window().TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, {120, 90}));
    EXPECT_TRUE(handler.With("command").empty());  // afterwards, not inside the call
    EXPECT_TRUE(WaitUntil([&] { return !handler.With("command").empty(); }));
    answer({});
    EXPECT_TRUE(desktop.window().TrackPopupMenu(menu, 0, {120, 90}));
    WaitUntil([] { return false; }, 50);
    PopupMenu empty;
    EXPECT_FALSE(desktop.window().TrackPopupMenu(empty, 0, {120, 90}));
  });
  EXPECT_EQ(seen, (QStringList{QStringLiteral("再生(&P) - [さくら.mp3]"), QStringLiteral("-"),
                               QStringLiteral("連続再生(&E)+"), QStringLiteral("終了(&X)")}));
  EXPECT_EQ(shownAt, QPoint(120, 90));
  EXPECT_FALSE(nested);  // one pop-up at a time
  EXPECT_EQ(handler.With("command"), (std::vector<std::string>{"command 109"}));
}

// The player's tray icon as the window adds it: its id, call-back message and icon.
NotifyIconRecord PlayerIcon() {
  NotifyIconRecord record;
  record.uID = TRAY_ICON_ID;
  record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  record.uCallbackMessage = WM_TRAYNOTIFY;
  record.iconId = IDR_MAINICON;
  return record;
}

// A StatusNotifier panel opening the icon's menu: the window builds the tray's pop-up as for a
// right click, and the item exports it instead of opening it; while the player refuses the pop-up
// the exported menu is empty, so that nothing stale can be chosen; a choice comes afterwards.
TEST_F(ShellEventsTest, APanelsMenuIsTheTrayPopUpBuiltForItAndEmptyWhileRefused) {
  auto& tray = static_cast<TrayIcon&>(desktop.tray());
  DBusMenu& exported = tray.item().menu();
  bool refused = false;
  int opened = 0;
  handler.react = [&](const std::string& line) {
    if (line != "tray 111 517" || refused) return;
    const PopupMenu menu = MakePopup({{MF_STRING, ID_NEXT, "次へ(&N) - [b.mp3]"}});
    opened += desktop.window().TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, {0, 0});
  };
  NotifyIconRecord record = PlayerIcon();
  SetTrayTip(record, "Quilo");
  RunWith([&] {
    tray.Notify(NIM_ADD, record);
    EXPECT_TRUE(exported.AboutToShow(0));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);  // the panel shows it, not Qt
    ASSERT_EQ(exported.items().size(), 1u);
    EXPECT_EQ(exported.items()[0].id, ID_NEXT);

    exported.Event(ID_NEXT, QStringLiteral("clicked"), 0);
    EXPECT_TRUE(handler.With("command").empty());  // afterwards, as from the window's pop-ups
    EXPECT_TRUE(WaitUntil([&] { return !handler.With("command").empty(); }));

    refused = true;
    EXPECT_TRUE(exported.AboutToShow(0));
    EXPECT_TRUE(exported.items().empty());
    tray.Notify(NIM_DELETE, record);
  });
  EXPECT_EQ(handler.With("tray"), (std::vector<std::string>{"tray 111 517", "tray 111 517"}));
  EXPECT_EQ(handler.With("command"), (std::vector<std::string>{"command 114"}));
}

// The running tip changes every second; with no host to show the item, no signal tells of it,
// and a host that comes reads the tip as it stands.
TEST_F(ShellEventsTest, ATipChangedWhileNoHostShowsTheItemSendsNoSignal) {
  auto& tray = static_cast<TrayIcon&>(desktop.tray());
  auto* host = tray.item().findChild<StatusNotifierItemAdaptor*>();
  ASSERT_NE(host, nullptr);
  QSignalSpy told(host, &StatusNotifierItemAdaptor::NewToolTip);
  NotifyIconRecord record = PlayerIcon();
  SetTrayTip(record, "Quilo");
  RunWith([&] {
    tray.Notify(NIM_ADD, record);
    ASSERT_FALSE(tray.item().OnTray());
    record.uFlags = NIF_TIP;
    for (const char* tip : {"[ 00:00:01 ] a.mp3", "[ 00:00:02 ] a.mp3"}) {
      SetTrayTip(record, tip);
      tray.Notify(NIM_MODIFY, record);
    }
    EXPECT_EQ(host->ToolTip().title, QStringLiteral("[ 00:00:02 ] a.mp3"));
    tray.Notify(NIM_DELETE, record);
  });
  EXPECT_EQ(told.count(), 0);
}

TEST_F(ShellEventsTest, AHostsActivationTokenGoesToTheWindowWithTheClickThatFollows) {
  auto& tray = static_cast<TrayIcon&>(desktop.tray());
  auto* host = tray.item().findChild<StatusNotifierItemAdaptor*>();
  ASSERT_NE(host, nullptr);
  std::vector<std::string> tokens;  // the window's token as each click is handled
  handler.react = [&](const std::string& line) {
    if (line.rfind("tray ", 0) != 0) return;
    tokens.push_back(window().activationToken().toStdString());
    desktop.window().SetForeground();  // the toggle's raise takes it
  };
  NotifyIconRecord record = PlayerIcon();
  RunWith([&] {
    tray.Notify(NIM_ADD, record);
    host->ProvideXdgActivationToken(QStringLiteral("token-1"));
    EXPECT_TRUE(window().activationToken().isEmpty());  // kept for the click
    host->Activate(0, 0);
    EXPECT_TRUE(WaitUntil([&] { return tokens.size() == 1; }));
    host->ProvideXdgActivationToken(QStringLiteral("token-2"));
    host->ContextMenu(5, 5);
    EXPECT_TRUE(WaitUntil([&] { return tokens.size() == 2; }));
    host->ContextMenu(5, 5);  // no new token: the last one was used
    EXPECT_TRUE(WaitUntil([&] { return tokens.size() == 3; }));
    tray.Notify(NIM_DELETE, record);
  });
  EXPECT_EQ(tokens, (std::vector<std::string>{"token-1", "token-2", ""}));
}

TEST_F(ShellEventsTest, TheTraysCallBackMessageReachesItsHandler) {
  RunWith([&] {
    window().PostMessage(WM_TRAYNOTIFY, TRAY_ICON_ID, WM_LBUTTONDOWN);
    window().PostMessage(WM_TRAYNOTIFY + 1, TRAY_ICON_ID, WM_RBUTTONUP);
    EXPECT_TRUE(handler.With("tray").empty());  // posted, not sent
    WaitUntil([] { return false; }, 30);
  });
  EXPECT_EQ(handler.With("tray"), (std::vector<std::string>{"tray 111 513"}));
}

}  // namespace
}  // namespace quilo::qt
