// Widget tests of the window's placement, show states and staying on top.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMenuBar>
#include <QProcess>
#include <QWindow>

#include "adapters/qt/desktop.h"
#include "qt_test_support.h"

namespace quilo {

bool operator==(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace qt {
namespace {

using test::RecordingHandler;
using test::WaitUntil;

// A window run with a body inside its loop; placed and shown from the first OnShowWindow as the
// player does, with the frame it had last time.
class Placement {
 public:
  explicit Placement(std::optional<Rect> frame = std::nullopt, ShowCommand shown = SW_SHOWNORMAL) {
    handler.react = [this, frame, shown](const std::string& line) {
      if (line != "show 1" || shown_) return;
      shown_ = true;
      if (frame) {
        window().SetWindowPos(ZOrder::HWND_TOP, frame->left, frame->top, frame->right - frame->left,
                              frame->bottom - frame->top, 0);
        atFirstShow = handler.log;
        // The frame is not known yet: the client area takes all of it, less the menu bar.
        clientAtFirstShow =
            "size 0 " + std::to_string(frame->right - frame->left) + " " +
            std::to_string(frame->bottom - frame->top - window().menuBar()->height());
      }
      window().ShowWindow(shown);
    };
  }

  MainWindow& window() { return desktop.mainWindow(); }
  std::string LastSize() const {
    const auto sizes = handler.With("size");
    return sizes.empty() ? "" : sizes.back();
  }
  std::string ClientSize(unsigned type) {
    const QWidget* client = window().centralWidget();
    return "size " + std::to_string(type) + " " + std::to_string(client->width()) + " " +
           std::to_string(client->height());
  }

  void Run(const std::function<void()>& body) {
    QTimer::singleShot(0, [this, body] {
      body();
      window().EndDialog(0);
    });
    desktop.Run(handler);
  }

  QtDesktop desktop;
  RecordingHandler handler;
  std::vector<std::string> atFirstShow;
  std::string clientAtFirstShow;

 private:
  bool shown_ = false;
};

// Waits until the desktop has framed the window and the frame is the one given. Before it is
// framed, the window answers with the frame asked for; only a framed window shows the truth.
::testing::AssertionResult WaitForFrame(MainWindow& window, const Rect& frame) {
  const auto framed = [&] {
    const QWindow* handle = window.windowHandle();
    return handle && !handle->frameMargins().isNull() && window.GetWindowRect() == frame &&
           window.frameGeometry() ==
               QRect(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
  };
  if (WaitUntil(framed, 5000)) return ::testing::AssertionSuccess();
  const QRect qt = window.frameGeometry();
  return ::testing::AssertionFailure()
         << "the frame is " << window.GetWindowRect() << " (Qt: " << qt.x() << ", " << qt.y()
         << ", " << qt.width() << " x " << qt.height() << "), not " << frame;
}

TEST(PlacementTest, AFramePlacedBeforeTheFirstShowIsReportedAtOnceAndKept) {
  const Rect frame{120, 90, 640, 500};
  Placement run(frame);
  run.Run([&] { EXPECT_TRUE(WaitForFrame(run.window(), frame)); });
  // Placed while still hidden: the move and the new client size come at once.
  ASSERT_GE(run.atFirstShow.size(), 4u);
  EXPECT_EQ(run.atFirstShow[2], "move");
  EXPECT_EQ(run.atFirstShow.back(), run.clientAtFirstShow);
  // Once framed, the client area shrinks by the frame and says so.
  EXPECT_EQ(run.LastSize(), run.ClientSize(SIZE_RESTORED));
}

TEST(PlacementTest, TheFrameRecordedInOneRunIsTheFrameOfTheNext) {
  Rect recorded;
  {
    Placement first;
    first.Run([&] {
      first.desktop.window().SetWindowPos(ZOrder::HWND_TOP, 200, 150, 480, 360, 0);
      EXPECT_TRUE(WaitForFrame(first.window(), {200, 150, 680, 510}));
      recorded = first.desktop.window().GetWindowRect();
    });
  }
  Placement second(recorded);
  second.Run([&] { EXPECT_TRUE(WaitForFrame(second.window(), recorded)); });
}

TEST(PlacementTest, AWindowMaximisedAtItsFirstShowRestoresToTheFrameAskedFor) {
  const Rect frame{99, 130, 601, 555};
  Placement run(frame, SW_SHOWMAXIMIZED);
  Window& w = run.desktop.window();
  run.Run([&] {
    ASSERT_TRUE(WaitUntil(
        [&] { return w.IsZoomed() && run.LastSize() == run.ClientSize(SIZE_MAXIMIZED); }));
    // Back to the frame the window manager kept from before the maximise.
    w.ShowWindow(SW_RESTORE);
    EXPECT_TRUE(WaitForFrame(run.window(), frame));
    EXPECT_EQ(run.LastSize(), run.ClientSize(SIZE_RESTORED));
  });
}

TEST(PlacementTest, PositionAndSizeChangeApartAndReportBack) {
  Placement run;
  Window& w = run.desktop.window();
  run.Run([&] {
    w.SetWindowPos(ZOrder::HWND_TOP, 100, 100, 400, 300, 0);
    ASSERT_TRUE(WaitForFrame(run.window(), {100, 100, 500, 400}));
    run.handler.log.clear();
    w.SetWindowPos(ZOrder::HWND_TOP, 150, 130, 1, 1, SWP_NOSIZE);
    EXPECT_TRUE(WaitForFrame(run.window(), {150, 130, 550, 430}));
    EXPECT_EQ(run.handler.Count("move"), 1);
    EXPECT_TRUE(run.handler.With("size").empty());
    w.SetWindowPos(ZOrder::HWND_TOP, 0, 0, 500, 350, SWP_NOMOVE);
    EXPECT_TRUE(WaitForFrame(run.window(), {150, 130, 650, 480}));
    EXPECT_EQ(run.LastSize(), run.ClientSize(SIZE_RESTORED));
  });
}

TEST(PlacementTest, ShowAndHideFlagsAndStayingOnTop) {
  Placement run;
  Window& w = run.desktop.window();
  run.Run([&] {
    run.handler.log.clear();
    w.SetWindowPos(ZOrder::HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(run.window().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(run.window().isVisible());
    EXPECT_TRUE(run.handler.With("show").empty());  // no hide and show behind the change
    w.SetWindowPos(ZOrder::HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_FALSE(run.window().windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    w.SetWindowPos(ZOrder::HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW);
    EXPECT_FALSE(run.window().isVisible());
    w.SetWindowPos(ZOrder::HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    EXPECT_TRUE(run.window().isVisible());
    EXPECT_TRUE(run.window().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(run.handler.With("show"), (std::vector<std::string>{"show 0", "show 1"}));
  });
}

TEST(PlacementTest, ShowCommandsChangeTheStateAndReportIt) {
  enum From { kNormal, kHidden, kMinimized, kMaximized };
  struct Case {
    const char* name;
    From from;
    ShowCommand command;
    bool visible;
    bool iconic;
    bool zoomed;
    std::vector<std::string> shows;  // OnShowWindow lines delivered
  };
  const Case cases[] = {
      {"hide", kNormal, SW_HIDE, false, false, false, {"show 0"}},
      {"show minimised", kNormal, SW_SHOWMINIMIZED, true, true, false, {}},
      {"minimise", kNormal, SW_MINIMIZE, true, true, false, {}},
      {"show maximised", kNormal, SW_SHOWMAXIMIZED, true, false, true, {}},
      {"restore from minimised", kMinimized, SW_RESTORE, true, false, false, {}},
      {"restore from maximised", kMaximized, SW_RESTORE, true, false, false, {}},
      {"restore a hidden window", kHidden, SW_RESTORE, true, false, false, {"show 1"}},
      {"show a hidden window", kHidden, SW_SHOW, true, false, false, {"show 1"}},
      {"show keeps maximised", kMaximized, SW_SHOW, true, false, true, {}},
      {"show normal from maximised", kMaximized, SW_SHOWNORMAL, true, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Placement run;
    Window& w = run.desktop.window();
    run.Run([&] {
      w.SetWindowPos(ZOrder::HWND_TOP, 50, 40, 420, 320, 0);
      switch (c.from) {
        case kNormal:
          break;
        case kHidden:
          w.ShowWindow(SW_HIDE);
          break;
        case kMinimized:
          w.ShowWindow(SW_SHOWMINIMIZED);
          break;
        case kMaximized:
          w.ShowWindow(SW_SHOWMAXIMIZED);
          break;
      }
      WaitUntil([&] {
        return w.IsIconic() == (c.from == kMinimized) && w.IsZoomed() == (c.from == kMaximized);
      });
      run.handler.log.clear();
      w.ShowWindow(c.command);
      EXPECT_TRUE(WaitUntil([&] { return w.IsIconic() == c.iconic && w.IsZoomed() == c.zoomed; }));
      EXPECT_EQ(run.window().isVisible(), c.visible);
      EXPECT_EQ(run.handler.With("show"), c.shows);
      if (c.from != kHidden && c.command != SW_HIDE && c.command != SW_SHOW) {
        const unsigned type = c.iconic ? SIZE_MINIMIZED : c.zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED;
        EXPECT_TRUE(WaitUntil([&] {
          return run.LastSize() == (c.iconic ? "size 1 0 0" : run.ClientSize(type));
        })) << run.LastSize();
      }
    });
  }
}

TEST(PlacementTest, AWindowHiddenAsItIsMinimisedStaysHiddenAndComesBackForGood) {
  const std::pair<const char*, std::function<void(MainWindow&)>> minimises[] = {
      // At once, while the desktop's news of the window's first show are still to come.
      {"minimised by the player", [](MainWindow& w) { w.ShowWindow(SW_MINIMIZE); }},
      // As the frame's button does: the window hears of it from the desktop, which takes the
      // request only for a window it has put on the screen.
      {"minimised by the desktop",
       [](MainWindow& w) {
         ASSERT_TRUE(WaitUntil([&] { return w.windowHandle()->isExposed(); }));
         if (QGuiApplication::platformName() == QLatin1String("xcb")) {
           QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("windowminimize"), QString::number(w.winId())});
         } else {
           w.windowHandle()->showMinimized();
         }
       }},
  };
  const std::pair<const char*, std::vector<ShowCommand>> restores[] = {
      {"restored by a later launch", {SW_RESTORE}},
      {"restored from the tray", {SW_MINIMIZE, SW_SHOW, SW_SHOWNORMAL}},
  };
  for (const auto& [how, minimise] : minimises) {
    for (const auto& [back, commands] : restores) {
      SCOPED_TRACE(std::string(how) + ", " + back);
      Placement run;
      Window& w = run.desktop.window();
      const auto show = run.handler.react;
      // As the player does: a minimised player lives in the tray only.
      run.handler.react = [&](const std::string& line) {
        show(line);
        if (line == "size 1 0 0") w.ShowWindow(SW_HIDE);
      };
      run.Run([&] {
        minimise(run.window());
        // A window manager forgets the state of a window it no longer maps, and says so.
        WaitUntil([] { return false; }, 300);
        EXPECT_FALSE(run.window().isVisible());
        EXPECT_TRUE(w.IsIconic());
        run.handler.log.clear();
        for (const ShowCommand command : commands) w.ShowWindow(command);
        EXPECT_TRUE(WaitUntil([&] { return run.window().isVisible() && !w.IsIconic(); }));
        // No minimise still on its way takes it away again.
        WaitUntil([] { return false; }, 300);
        EXPECT_TRUE(run.window().isVisible() && !w.IsIconic());
        EXPECT_TRUE(run.window().windowHandle()->isExposed());
        EXPECT_EQ(run.handler.log.front(), "show 1");
        EXPECT_EQ(run.LastSize(), run.ClientSize(SIZE_RESTORED));
      });
    }
  }
}

}  // namespace
}  // namespace qt
}  // namespace quilo
