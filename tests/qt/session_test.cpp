// The window's run from outside: the end of the user's session, and media-control commands.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <csignal>

#include "adapters/qt/desktop.h"
#include "adapters/qt/run_state.h"
#include "adapters/qt/session_end.h"
#include "qt_test_support.h"
#include "res/ids.h"

namespace quilo::qt {
namespace {

using test::ModalAnswer;
using test::RecordingHandler;
using test::WaitUntil;

class OutsideTest : public ::testing::Test {
 protected:
  ~OutsideTest() override { ResetQuit(); }

  // Delivers the command once the window runs, and runs it until the handler ends it.
  int RunDelivering(unsigned id) {
    QTimer::singleShot(0, [this, id] { window().DeliverCommand(id); });
    return desktop.Run(handler);
  }
  MainWindow& window() { return desktop.mainWindow(); }
  static std::string Command(unsigned id) { return "remote " + std::to_string(id); }

  QtDesktop desktop;
  RecordingHandler handler;
  std::vector<std::string> order;
};

TEST_F(OutsideTest, TheSessionsEndDismissesTheBoxesAndClosesOnceTheHandlerHasReturned) {
  int first = 0;
  int second = 0;
  handler.react = [&](const std::string& line) {
    if (line == "cancel" || line.rfind("remote", 0) == 0) order.push_back(line);
    if (line == "cancel") window().EndDialog(IDCANCEL);
    if (line != Command(ID_SETTINGS)) return;
    ModalAnswer end([&](QWidget&) {
      window().EndSession();
      return true;  // nobody answers the box
    });
    first = desktop.boxes().Show("question", "caption", MB_YESNOCANCEL);
    second = desktop.boxes().Show("asked later", "caption", MB_YESNO);
    order.push_back("handler returns");
  };
  EXPECT_EQ(RunDelivering(ID_SETTINGS), IDCANCEL);
  EXPECT_EQ(first, IDCANCEL);
  EXPECT_EQ(second, IDNO);  // at once, with its escape answer
  EXPECT_EQ(order, (std::vector<std::string>{Command(ID_SETTINGS), "handler returns", "cancel"}));
  EXPECT_EQ(handler.Count("cancel"), 1);
}

TEST_F(OutsideTest, CommandsFromOutsideAreRefusedWhileAHandlerWaitsInABox) {
  bool refusedInBox = false;
  bool acceptedAfter = false;
  handler.react = [&](const std::string& line) {
    if (line == Command(ID_VERSION)) {
      ModalAnswer reply([&](QWidget& box) {
        refusedInBox = !window().DeliverCommand(ID_NEXT);
        static_cast<QMessageBox&>(box).button(QMessageBox::Ok)->click();
        return true;
      });
      desktop.boxes().Show("version", "caption", MB_OK);
      QTimer::singleShot(0, [&] { acceptedAfter = window().DeliverCommand(ID_NEXT); });
    } else if (line == Command(ID_NEXT)) {
      window().EndDialog(0);
    }
  };
  RunDelivering(ID_VERSION);
  EXPECT_TRUE(refusedInBox);
  EXPECT_TRUE(acceptedAfter);
  EXPECT_EQ(handler.Count(Command(ID_NEXT)), 1);
}

// The caller is answered before the command runs (it may open a box that waits for the user),
// and a box opened in between keeps the command waiting until it has closed.
TEST_F(OutsideTest, ACommandRunsAfterTheAnswerAndNeverInsideABox) {
  handler.react = [&](const std::string& line) {
    if (line == "close") {
      int ticks = 0;
      ModalAnswer reply([&](QWidget& box) {
        if (++ticks < 10) return false;
        order.push_back("box closes");
        static_cast<QMessageBox&>(box).button(QMessageBox::Ok)->click();
        return true;
      });
      desktop.boxes().Show("box", "caption", MB_OK);
    } else if (line == Command(ID_NEXT)) {
      order.push_back(line);
      window().EndDialog(0);
    }
  };
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(window().DeliverCommand(ID_NEXT));
    order.push_back("answered");
    window().SendClose();
  });
  desktop.Run(handler);
  EXPECT_EQ(order, (std::vector<std::string>{"answered", "box closes", Command(ID_NEXT)}));
}

TEST(SessionEnd, SignalsAndTheSessionManagersQuitRunTheHandlerAndNothingElse) {
  int ends = 0;
  CatchSessionEnd(*QCoreApplication::instance());
  SetSessionEndHandler([&] { ++ends; });
  QWidget shown;
  shown.show();
  // As the session manager's Die is delivered: Qt alone would close every window.
  QEvent quit(QEvent::Quit);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(shown.isVisible());

  ::raise(SIGTERM);
  EXPECT_TRUE(WaitUntil([&] { return ends == 2; }));
  // A second signal would end the process at once.
  for (const int signal : {SIGTERM, SIGHUP}) {
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << signal;
  }
  SetSessionEndHandler({});
}

}  // namespace
}  // namespace quilo::qt
