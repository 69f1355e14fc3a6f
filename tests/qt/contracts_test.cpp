// The port contracts on the Qt adapters: the same checks the scripted platform passes.

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <optional>

#include "platform/qt/desktop.h"
#include "platform/qt/run_state.h"
#include "qt_test_support.h"
#include "tests/contracts/list_contract.h"
#include "tests/contracts/window_contract.h"

namespace quilo::qt {
namespace {

struct QtListDriver {
  quilo::ListControl& list() { return view; }
  ListView view;
};

// The button a user presses for an answer.
QMessageBox::StandardButton ButtonFor(int answer) {
  const std::pair<int, QMessageBox::StandardButton> buttons[] = {{IDOK, QMessageBox::Ok},
                                                                 {IDYES, QMessageBox::Yes},
                                                                 {IDNO, QMessageBox::No},
                                                                 {IDCANCEL, QMessageBox::Cancel}};
  for (const auto& [id, button] : buttons) {
    if (id == answer) return button;
  }
  ADD_FAILURE() << "no button answers " << answer;
  return QMessageBox::Ok;
}

class QtWindowDriver {
 public:
  ~QtWindowDriver() {
    // A run ended by PostQuit leaves Qt refusing new loops until the application loop has run,
    // and the boxes and dialogs of later tests refusing to show.
    if (QuitRequested()) {
      QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
      QCoreApplication::exec();
      ResetQuit();
    }
  }

  quilo::Window& window() { return desktop.window(); }
  quilo::FileDialogs& fileDialogs() { return desktop.fileDialogs(); }
  quilo::Dialogs& dialogs() { return desktop.dialogs(); }
  bool Visible() { return desktop.mainWindow().isVisible(); }

  int Run(WindowHandler& handler, const std::function<void()>& body) {
    QTimer::singleShot(0, &desktop.mainWindow(), body);
    return desktop.Run(handler);
  }

  int ShowBox(unsigned style, const std::function<void()>& inside, std::optional<int> press) {
    test::ModalAnswer reply([&](QWidget& modal) {
      auto* box = qobject_cast<QMessageBox*>(&modal);
      if (!box) return false;
      if (inside) inside();
      // A box that Exit has ended takes no answer.
      if (QuitRequested()) return true;
      if (press) {
        box->button(ButtonFor(*press))->click();
      } else {
        QTest::keyClick(box, Qt::Key_Escape);
      }
      return true;
    });
    return desktop.boxes().Show("text", "caption", style);
  }

  void PressKey(unsigned flags, unsigned key) {
    QWidget* target = QApplication::activeModalWidget();
    if (!target) {
      // Back from a box, the window takes the keyboard again.
      desktop.mainWindow().activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&desktop.mainWindow()));
      target = &desktop.mainWindow().list();
    }
    const int code = key == VK_DELETE ? Qt::Key_Delete : static_cast<int>(key);
    QTest::keyClick(target, Qt::Key(code), flags & FCONTROL ? Qt::ControlModifier : Qt::NoModifier);
  }

  void WaitFor(const std::function<bool()>& condition) {
    EXPECT_TRUE(QTest::qWaitFor(condition, 5000)) << "what the window was to tell never came";
  }
  // The minimised state is told at once and the show once the handler has returned
  // (MainWindow::Minimize): a handler that hides the window on the minimised size is not undone
  // by the show, and the player ends as on the double, hidden into the tray.
  const std::vector<std::string> kMinimisedHiddenTells{"size 1 0 0", "show 1"};

 private:
  QtDesktop desktop;
};

}  // namespace
}  // namespace quilo::qt

namespace quilo::test {

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, ListContract, qt::QtListDriver);
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, WindowContract, qt::QtWindowDriver);

}  // namespace quilo::test
