// The window's wait for a stuck system call: it paints and ticks on, holds the user's input off
// as a box would, and Esc gives it up there and then (with the boxes that follow in the same
// handler), and reaches the window once the handler has returned.
#include "adapters/qt/wait_loop.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QTest>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "adapters/qt/desktop.h"
#include "adapters/qt/run_state.h"
#include "platform/base/worker.h"
#include "platform/ports/message_box.h"
#include "qt_test_support.h"
#include "res/dialogs.h"
#include "res/ids.h"

namespace quilo::qt {
namespace {

using test::RecordingHandler;

// What a stuck call waits on, shared with the thread left behind.
struct Gate {
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
  void Open() {
    {
      const std::lock_guard lock(mutex);
      open = true;
    }
    opened.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex);
    opened.wait(lock, [this] { return open; });
  }
};

TEST(WaitLoop, TheWindowRunsOnAndEscGivesTheWaitUpThenReachesTheWindow) {
  QtDesktop desktop;
  MainWindow& window = desktop.mainWindow();
  RecordingHandler handler;
  WaitLoop waiter(window);
  Worker worker(waiter);
  const auto gate = std::make_shared<Gate>();
  bool answered = true;
  bool answeredAgain = true;
  int boxAnswer = 0;
  qint64 waitedMs = -1;
  std::vector<std::string> order;
  handler.react = [&](const std::string& line) {
    if (line == "show 1") window.ShowWindow(SW_SHOWNORMAL);
    if (line == "close") {
      order.push_back(line);
      window.EndDialog(IDCANCEL);
    }
    if (line != "command " + std::to_string(ID_PLAY)) return;
    window.SetTimer(7, 20);
    QTimer::singleShot(150, [&] {
      ListView& list = window.list();
      QTest::mouseClick(list.viewport(), Qt::LeftButton);
      QTest::keyClick(&list, Qt::Key_Return);
      QTest::keyClick(&list, Qt::Key_Escape);
    });
    QElapsedTimer waited;
    waited.start();
    answered = worker.Run([gate] { gate->Wait(); }, Waiter::kBound);
    waitedMs = waited.elapsed();
    boxAnswer = desktop.boxes().Show("the failure", "caption", MB_OK | MB_ICONWARNING);
    answeredAgain = worker.Run([gate] { gate->Wait(); }, Waiter::kBound);
    window.KillTimer(7);
    order.push_back("handler returns");
  };
  QTimer::singleShot(0, [&] { window.action(ID_PLAY)->trigger(); });
  QElapsedTimer run;
  run.start();
  EXPECT_EQ(desktop.Run(handler), IDCANCEL);
  EXPECT_LT(run.elapsed(), 1500) << "nothing waited for its bound";
  EXPECT_FALSE(BoxesRefused()) << "only until the handler returned";
  gate->Open();
  ResetQuit();

  EXPECT_FALSE(answered);
  EXPECT_FALSE(answeredAgain);
  EXPECT_EQ(boxAnswer, IDOK) << "the box after the wait ends at once";
  EXPECT_GE(waitedMs, 150);
  EXPECT_LT(waitedMs, 1000) << "Esc ends the wait, not the bound";
  EXPECT_GT(handler.Count("timer 7"), 2) << "timers tick while waiting";
  EXPECT_EQ(handler.Count("click"), 0) << "input is held off";
  EXPECT_EQ(handler.Count("ok"), 0);
  EXPECT_EQ(order, (std::vector<std::string>{"handler returns", "close"}));
}

TEST(WaitLoop, GivesUpAfterItsBoundAndQuickWorkNeedsNoLoop) {
  QtDesktop desktop;
  WaitLoop waiter(desktop.mainWindow());
  Worker worker(waiter);
  EXPECT_TRUE(worker.Run([] {}, Waiter::kBound));
  const auto gate = std::make_shared<Gate>();
  QElapsedTimer waited;
  waited.start();
  EXPECT_FALSE(worker.Run([gate] { gate->Wait(); }, Waiter::kBriefBound));
  EXPECT_GE(waited.elapsed(), Waiter::kBriefBound.count());
  EXPECT_LT(waited.elapsed(), Waiter::kBriefBound.count() + 500);
  gate->Open();
  EXPECT_TRUE(worker.Run([] {}, Waiter::kBound)) << "a fresh thread after the stuck one";
}

// Work that keeps telling its steps is waited for past its bound, a job asked for by a message
// handled meanwhile runs at once on a thread of its own, and once the session ends work that
// leaving must not lose is still awaited, other work no longer.
TEST(WaitLoop, StepsExtendTheBoundNestedJobsRunAtOnceAndTheSessionsEndAwaitsWhatMustFinish) {
  QtDesktop desktop;
  WaitLoop waiter(desktop.mainWindow());
  Worker worker(waiter);
  const auto sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  qint64 nestedMs = -1;
  QTimer::singleShot(100, [&] {
    QElapsedTimer nested;
    nested.start();
    if (worker.Run([] {}, Waiter::kBound)) nestedMs = nested.elapsed();
  });
  QElapsedTimer waited;
  waited.start();
  EXPECT_TRUE(worker.Run(
      [sleep](Completion& progress) {
        for (int step = 0; step < 8; ++step) {
          sleep(100);
          progress.Advance();
        }
      },
      Waiter::kBriefBound));
  EXPECT_GE(waited.elapsed(), 800);
  EXPECT_GE(nestedMs, 0);
  EXPECT_LT(nestedMs, 300);

  BeginSessionEnd();
  EXPECT_TRUE(worker.Run([sleep](Completion&) { sleep(200); }, Waiter::kBriefBound, true));
  EXPECT_FALSE(worker.Run([sleep](Completion&) { sleep(200); }, Waiter::kBriefBound));
  ResetQuit();
}

}  // namespace
}  // namespace quilo::qt
