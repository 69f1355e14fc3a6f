// The frame every modal box and dialog gets, and what becomes of a minimise while one is open.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QWindow>
#include <optional>

#include "adapters/qt/desktop.h"
#include "qt_test_support.h"

namespace quilo::qt {
namespace {

using test::ModalAnswer;
using test::RecordingHandler;
using test::WaitUntil;

// Ends the settings dialog by its close box.
class EndOnClose final : public SettingsDialogHandler {
 public:
  void OnShowWindow(SettingsDialogView&) override {}
  void OnEditChange(SettingsDialogView&) override {}
  void OnOK(SettingsDialogView&) override {}
  void OnCancel(SettingsDialogView&) override {}
  void OnClose(SettingsDialogView& view) override { view.EndDialog(IDCANCEL); }
};

bool Exposed(const QWidget& window) {
  return window.windowHandle() && window.windowHandle()->isExposed();
}

TEST(ModalFramesTest, EveryBoxAndDialogIsOwnedByTheWindowWithATitleAndACloseButtonOnly) {
  QtDesktop desktop;
  MainWindow& main = desktop.mainWindow();
  main.show();
  ASSERT_TRUE(WaitUntil([&] { return Exposed(main); }));
  EndOnClose settings;
  FileDialogRequest save;
  save.save = true;
  const std::pair<const char*, std::function<void()>> kinds[] = {
      {"message box", [&] { desktop.boxes().Show("?", "確認", MB_YESNO); }},
      {"settings", [&] { desktop.dialogs().RunSettings(settings); }},
      {"version", [&] { desktop.dialogs().RunVersion(); }},
      {"open", [&] { desktop.fileDialogs().Show({}); }},
      {"save", [&] { desktop.fileDialogs().Show(save); }},
  };
  for (const auto& [name, open] : kinds) {
    SCOPED_TRACE(name);
    Qt::WindowFlags flags;
    const QWindow* owner = nullptr;
    bool staysRestored = false;
    ModalAnswer look([&](QWidget& modal) {
      if (!Exposed(modal)) return false;
      flags = modal.windowFlags();
      owner = modal.windowHandle()->transientParent();
      modal.showMinimized();
      staysRestored = !modal.isMinimized();
      modal.close();
      return true;
    });
    open();
    EXPECT_TRUE(staysRestored);
    EXPECT_EQ(owner, main.windowHandle());
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    // Customised: the window system gets these hints and no defaults of its own.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  }
}

// Counts the times a window has been seen minimised.
class MinimiseCount final : public QObject {
 public:
  explicit MinimiseCount(QWidget& window) { window.installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange && static_cast<QWidget*>(watched)->isMinimized())
      ++count;
    return false;
  }
};

// A window manager may offer to minimise a modal box all the same (openbox does, and minimises
// its owner with it), and the owner's own button stays in reach. Either way both come back at
// once, and the player hears of no minimise (it would hide its window in the tray).
TEST(ModalFramesTest, AMinimiseWhileABoxIsOpenIsUndone) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    GTEST_SKIP() << "needs a window manager";
  }
  QtDesktop desktop;
  MainWindow& main = desktop.mainWindow();
  RecordingHandler handler;
  handler.react = [&](const std::string& line) {
    if (line == "size 1 0 0") desktop.window().ShowWindow(SW_HIDE);
  };
  MinimiseCount mainMinimised(main);
  std::vector<int> seen;  // after minimising the box, then the window: the minimises seen
  QTimer::singleShot(0, [&] {
    std::optional<MinimiseCount> boxMinimised;
    std::size_t target = 0;
    std::optional<int> before;  // the minimises seen before the last request
    QElapsedTimer asked;        // since the last request
    ModalAnswer drive([&](QWidget& box) {
      if (!boxMinimised) boxMinimised.emplace(box);
      const QWidget* windows[] = {&box, &main};
      // As the frame's minimise button does.
      const auto minimise = [&] {
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"),
                                                      QString::number(windows[target]->winId())});
        asked.start();
      };
      // The window manager may minimise either or both; the guard may undo it before the other
      // one has heard of it.
      const int minimised = boxMinimised->count + mainMinimised.count;
      const bool back = Exposed(box) && Exposed(main) && !box.isMinimized() && !main.isMinimized();
      if (!back) return false;
      if (before && minimised == *before) {
        // On a loaded machine the window manager may pass over a request that comes before it
        // has taken the box on: one that nothing has come of is made again.
        if (asked.elapsed() > 2000) minimise();
        return false;
      }
      if (before) {
        seen.push_back(minimised - *before);
        ++target;
      }
      if (target == 2) {
        box.close();
        return true;
      }
      minimise();
      before = minimised;
      return false;
    });
    desktop.boxes().Show("?", "確認", MB_OK);
    desktop.window().EndDialog(0);
  });
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, [&] { desktop.window().PostQuit(1); });
  deadline.start(20000);
  EXPECT_EQ(desktop.Run(handler), 0) << "the program did not come back";
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_TRUE(handler.With("size 1").empty())
      << ::testing::PrintToString(handler.log) << ::testing::PrintToString(seen);
  EXPECT_TRUE(main.isVisible());
}

}  // namespace
}  // namespace quilo::qt
