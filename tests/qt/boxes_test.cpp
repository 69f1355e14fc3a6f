// Widget tests of the message boxes: text, caption, icon, buttons and answers.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "adapters/qt/desktop.h"
#include "qt_test_support.h"

namespace quilo::qt {
namespace {

using test::ModalAnswer;

struct BoxCase {
  const char* name;
  unsigned style;
  QMessageBox::Icon icon;
  std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;  // the first is the default
  int escape;
};

const BoxCase kBoxCases[] = {
    {"error", MB_OK | MB_ICONERROR, QMessageBox::Critical, {{QMessageBox::Ok, IDOK}}, IDOK},
    {"plain", MB_OK, QMessageBox::NoIcon, {{QMessageBox::Ok, IDOK}}, IDOK},
    {"question",
     MB_YESNO | MB_ICONQUESTION,
     QMessageBox::Question,
     {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}},
     IDNO},
    {"warning",
     MB_YESNOCANCEL | MB_ICONWARNING,
     QMessageBox::Warning,
     {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}},
     IDCANCEL},
};

class BoxesTest : public ::testing::Test {
 protected:
  // Shows the box and answers it with how; returns what Show returned.
  int ShowAnswered(const BoxCase& c, const std::function<void(QMessageBox&)>& how) {
    ModalAnswer reply([&](QWidget& modal) {
      auto* box = qobject_cast<QMessageBox*>(&modal);
      if (!box) return false;
      seen = box;
      text = box->text();
      caption = box->windowTitle();
      how(*box);
      return true;
    });
    return desktop.boxes().Show(kText, "確認", c.style);
  }

  static constexpr char kText[] = "/曲/<b>a</b>.mp3\nリストから削除しますか？";
  QtDesktop desktop;
  QMessageBox* seen = nullptr;
  QString text;
  QString caption;
};

TEST_F(BoxesTest, ShowTheTextCaptionIconAndButtons) {
  for (const BoxCase& c : kBoxCases) {
    SCOPED_TRACE(c.name);
    const int answer = ShowAnswered(c, [&](QMessageBox& box) {
      EXPECT_EQ(box.parentWidget(), &desktop.mainWindow());
      EXPECT_EQ(box.textFormat(), Qt::PlainText);
      EXPECT_EQ(box.icon(), c.icon);
      ASSERT_EQ(box.buttons().size(), static_cast<qsizetype>(c.buttons.size()));
      for (const auto& [button, id] : c.buttons) EXPECT_NE(box.button(button), nullptr) << id;
      EXPECT_EQ(box.defaultButton(), box.button(c.buttons.front().first));
      box.defaultButton()->click();
    });
    EXPECT_EQ(text, QString::fromUtf8(kText));
    EXPECT_EQ(caption, QStringLiteral("確認"));
    EXPECT_EQ(answer, c.buttons.front().second);
  }
}

TEST_F(BoxesTest, AnswerWithTheButtonPressedAndEscAndTheCloseBoxWithTheEscapeAnswer) {
  for (const BoxCase& c : kBoxCases) {
    SCOPED_TRACE(c.name);
    for (const auto& [button, id] : c.buttons) {
      const QMessageBox::StandardButton which = button;
      EXPECT_EQ(ShowAnswered(c, [which](QMessageBox& box) { box.button(which)->click(); }), id);
    }
    EXPECT_EQ(ShowAnswered(c, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }),
              c.escape);
    EXPECT_EQ(ShowAnswered(c, [](QMessageBox& box) { box.close(); }), c.escape);
  }
}

TEST(BoxButtonsTest, SpeakJapanese) {
  QtDesktop desktop;
  QString yes;
  ModalAnswer reply([&](QWidget& modal) {
    auto& box = static_cast<QMessageBox&>(modal);
    yes = box.button(QMessageBox::Yes)->text();
    box.button(QMessageBox::Yes)->click();
    return true;
  });
  desktop.boxes().Show("text", "caption", MB_YESNO);
  EXPECT_EQ(yes, QStringLiteral("はい(&Y)"));
}

}  // namespace
}  // namespace quilo::qt
