// The window's wait for a stuck system call: it paints and ticks on, holds the user's input off
// as a box would, and Esc ends it there and then, with the close sequence after the handler.
#include "platform/qt/wait_loop.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/base/worker.h"
#include "platform/qt/desktop.h"
#include "platform/qt/run_state.h"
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

TEST(WaitLoop, TheWindowRunsOnAndEscEndsTheWaitAndTheRun) {
  QtDesktop desktop;
  MainWindow& window = desktop.mainWindow();
  RecordingHandler handler;
  WaitLoop waiter(window);
  Worker worker(waiter);
  const auto gate = std::make_shared<Gate>();
  bool answered = true;
  qint64 waitedMs = -1;
  std::vector<std::string> order;
  handler.react = [&](const std::string& line) {
    if (line == "show 1") window.ShowWindow(SW_SHOWNORMAL);
    if (line == "cancel") {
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
    window.KillTimer(7);
    order.push_back("handler returns");
  };
  QTimer::singleShot(0, [&] { window.DeliverCommand(ID_PLAY); });
  EXPECT_EQ(desktop.Run(handler), IDCANCEL);
  gate->Open();
  ResetQuit();

  EXPECT_FALSE(answered);
  EXPECT_GE(waitedMs, 150);
  EXPECT_LT(waitedMs, 1000) << "Esc ends the wait, not the bound";
  EXPECT_GT(handler.Count("timer 7"), 2) << "timers tick while waiting";
  EXPECT_EQ(handler.Count("click"), 0) << "input is held off";
  EXPECT_EQ(handler.Count("ok"), 0);
  EXPECT_EQ(order, (std::vector<std::string>{"handler returns", "cancel"}));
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

}  // namespace
}  // namespace quilo::qt
