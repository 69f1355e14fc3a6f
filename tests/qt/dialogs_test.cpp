// Widget tests of the settings dialog and the version box.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "adapters/qt/desktop.h"
#include "adapters/qt/dialog_units.h"
#include "adapters/qt/settings_dialog.h"
#include "adapters/qt/up_down.h"
#include "adapters/qt/version_dialog.h"
#include "qt_test_support.h"

namespace quilo::qt {
namespace {

using test::ModalAnswer;

// Sets the dialog up as the player does when it is shown, and records the rest.
class RecordingSettings final : public SettingsDialogHandler {
 public:
  void OnShowWindow(SettingsDialogView& view) override {
    log.push_back("show");
    if (log.size() > 1) return;
    view.SetSpinRange(0, 9);
    view.LimitEditText(1);
    view.SetEditText("5");
  }
  void OnEditChange(SettingsDialogView& view) override {
    log.push_back("edit " + view.GetEditText());
  }
  void OnOK(SettingsDialogView& view) override { End(view, "ok"); }
  void OnCancel(SettingsDialogView& view) override { End(view, "cancel"); }
  void OnClose(SettingsDialogView& view) override { End(view, "close"); }

  std::vector<std::string> log;
  std::string endOn;  // the message that ends the dialog
  int endWith = IDOK;

 private:
  void End(SettingsDialogView& view, const std::string& line) {
    log.push_back(line);
    if (line == endOn) view.EndDialog(endWith);
  }
};

class SettingsDialogTest : public ::testing::Test {
 protected:
  int Run(const std::function<void(SettingsDialog&)>& drive) {
    ModalAnswer reply([&](QWidget& modal) {
      auto* dialog = qobject_cast<SettingsDialog*>(&modal);
      if (dialog) drive(*dialog);
      return dialog != nullptr;
    });
    return desktop.dialogs().RunSettings(handler);
  }

  QtDesktop desktop;
  RecordingSettings handler;
};

TEST_F(SettingsDialogTest, IsLaidOutFromTheTemplate) {
  handler.endOn = "cancel";
  Run([](SettingsDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("設定"));
    const DialogUnits units(dialog.font());
    EXPECT_EQ(dialog.size(), units.Size(dialog::kSettingsSize));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.findChild<QGroupBox*>()->title(), QStringLiteral("再生間隔"));
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(), QStringLiteral("秒"));
    EXPECT_EQ(dialog.okButton().text(), QStringLiteral("OK"));
    EXPECT_TRUE(dialog.okButton().isDefault());
    EXPECT_EQ(dialog.cancelButton().text(), QStringLiteral("ｷｬﾝｾﾙ"));
    EXPECT_EQ(dialog.cancelButton().geometry(), units.Rect(dialog::kSettingsCancel));
    EXPECT_TRUE(dialog.edit().alignment().testFlag(Qt::AlignRight));
    // The arrows stand at the edit's right edge, inside the template's edit box.
    EXPECT_EQ(dialog.upDown().geometry().left(), dialog.edit().geometry().right() + 1);
    EXPECT_EQ(dialog.upDown().geometry().right(), units.Rect(dialog::kIntervalEdit).right());
    QTest::keyClick(&dialog.edit(), Qt::Key_Escape);
  });
}

TEST_F(SettingsDialogTest, TheEditTakesOneDigitAndTheArrowsStepWithinTheRange) {
  handler.endOn = "ok";
  const int result = Run([](SettingsDialog& dialog) {
    QLineEdit& edit = dialog.edit();
    EXPECT_EQ(edit.text(), QStringLiteral("5"));
    QTest::keyClicks(&edit, QStringLiteral("a-7"));  // the 5 is selected: 7 replaces it
    EXPECT_EQ(edit.text(), QStringLiteral("7"));
    QTest::keyClicks(&edit, QStringLiteral("8"));  // no second character
    EXPECT_EQ(edit.text(), QStringLiteral("7"));
    for (int i = 0; i < 3; ++i) QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.text(), QStringLiteral("9"));
    for (int i = 0; i < 10; ++i) dialog.upDown().downButton().click();
    EXPECT_EQ(edit.text(), QStringLiteral("0"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    dialog.upDown().upButton().click();  // from the last position, as the edit is empty
    QTest::keyClick(&edit, Qt::Key_Down);
    QTest::keyClick(&edit, Qt::Key_Return);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(handler.log,
            (std::vector<std::string>{"show", "edit 5", "edit 7", "edit 8", "edit 9", "edit 8",
                                      "edit 7", "edit 6", "edit 5", "edit 4", "edit 3", "edit 2",
                                      "edit 1", "edit 0", "edit ", "edit 1", "edit 0", "ok"}));
}

TEST_F(SettingsDialogTest, TheLimitKeepsALongerNumberAlreadyShown) {
  handler.endOn = "ok";
  Run([](SettingsDialog& dialog) {
    // As the player shows a hand-edited gap: the text while there is no limit, then the limit.
    dialog.LimitEditText(0);
    dialog.SetEditText("25");
    dialog.LimitEditText(1);
    EXPECT_EQ(dialog.edit().text(), QStringLiteral("25"));
    dialog.edit().end(false);
    QTest::keyClicks(&dialog.edit(), QStringLiteral("3"));
    EXPECT_EQ(dialog.edit().text(), QStringLiteral("25"));
    QTest::keyClick(&dialog.edit(), Qt::Key_Return);
  });
}

TEST_F(SettingsDialogTest, ButtonsKeysAndTheCloseBoxOnlyTellTheHandler) {
  handler.endOn = "close";
  handler.endWith = IDCANCEL;
  const int result = Run([](SettingsDialog& dialog) {
    dialog.okButton().click();
    dialog.cancelButton().click();
    QTest::keyClick(&dialog.edit(), Qt::Key_Return);
    QTest::keyClick(&dialog.edit(), Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(handler.log,
            (std::vector<std::string>{"show", "edit 5", "ok", "cancel", "ok", "cancel", "close"}));
}

TEST(VersionDialogTest, ShowsTheVersionAndClosesEveryWay) {
  QtDesktop desktop;
  const std::function<void(VersionDialog&)> ways[] = {
      [](VersionDialog& d) { d.closeButton().click(); },
      [](VersionDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); },
      [](VersionDialog& d) { d.close(); },
      [](VersionDialog& d) { QTest::keyClick(&d, Qt::Key_Return); },
  };
  const int expected[] = {IDOK, IDCANCEL, IDCANCEL, IDOK};
  for (int i = 0; i < 4; ++i) {
    ModalAnswer reply([&](QWidget& modal) {
      auto* dialog = qobject_cast<VersionDialog*>(&modal);
      if (!dialog) return false;
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
      EXPECT_EQ(dialog->text().text(),
                QStringLiteral("Quilo\nVersion 0.88.01\nProgramed by KIVORA"));
      EXPECT_EQ(dialog->closeButton().text(), QStringLiteral("閉じる"));
      EXPECT_TRUE(dialog->closeButton().isDefault());
      EXPECT_NE(dialog->findChild<QGroupBox*>(), nullptr);
      ways[i](*dialog);
      return true;
    });
    EXPECT_EQ(desktop.dialogs().RunVersion(), expected[i]) << i;
  }
}

}  // namespace
}  // namespace quilo::qt
