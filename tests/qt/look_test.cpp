// Widget tests of the Japanese look, the icon, and the tray icon without a tray.
#include "adapters/qt/look.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QLocale>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <vector>

#include "adapters/qt/main_window.h"
#include "adapters/qt/tray_icon.h"
#include "platform/base/tray_tip.h"
#include "res/ids.h"

namespace quilo::qt {
namespace {

TEST(LookTest, QtSpeaksJapaneseInAGothicFontAtNinePoints) {
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("はい(&Y)"));
  const QFont font = QApplication::font();
  EXPECT_EQ(font.pointSize(), 9);
  EXPECT_TRUE(QFontInfo(font).family().startsWith(QStringLiteral("IPA")))
      << QFontInfo(font).family().toStdString();
}

// The tests run with LC_ALL=C.UTF-8, as on a machine that has no Japanese locale.
TEST(LookTest, StandardButtonsDatesAndSizesAreJapaneseUnderTheCLocale) {
  ASSERT_EQ(QLocale::system().language(), QLocale::C);
  const struct {
    QDialogButtonBox::StandardButton button;
    const char* text;
  } buttons[] = {
      {QDialogButtonBox::Yes, "はい(&Y)"},      {QDialogButtonBox::No, "いいえ(&N)"},
      {QDialogButtonBox::Cancel, "キャンセル"}, {QDialogButtonBox::Save, "保存"},
      {QDialogButtonBox::Open, "開く"},         {QDialogButtonBox::Close, "閉じる"},
  };
  for (const auto& b : buttons) {
    QDialogButtonBox box(b.button);
    EXPECT_EQ(box.button(b.button)->text(), QString::fromUtf8(b.text));
  }
  const QDateTime when(QDate(2026, 1, 2), QTime(3, 4));
  EXPECT_EQ(QLocale().toString(when, QLocale::ShortFormat), QStringLiteral("2026/01/02 3:04"));
  EXPECT_EQ(QLocale().toString(when.date(), QLocale::LongFormat),
            QStringLiteral("2026年1月2日金曜日"));
  EXPECT_EQ(QLocale().formattedDataSize(5), QStringLiteral("5 バイト"));
  // Names Qt 6 asks for under a context its Japanese catalogue lacks.
  EXPECT_EQ(
      QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
      QStringLiteral("フォルダ"));
  EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Drive"),
            QStringLiteral("ドライブ"));
}

TEST(LookTest, TheMainIconHasItsSmallSizes) {
  const QIcon icon = IconResource(IDR_MAINICON);
  ASSERT_FALSE(icon.isNull());
  EXPECT_FALSE(icon.pixmap(16).isNull());
  EXPECT_FALSE(icon.pixmap(48).isNull());
  EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
  EXPECT_TRUE(IconResource(1).isNull());
}

TEST(TrayIconTest, WithoutATrayTheIconWaitsAndKeepsItsTip) {
  if (QSystemTrayIcon::isSystemTrayAvailable()) GTEST_SKIP() << "this desktop has a tray";
  MainWindow window;
  TrayIcon tray(window);
  NotifyIconRecord record;
  record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  record.iconId = IDR_MAINICON;
  SetTrayTip(record, "Quilo");
  EXPECT_FALSE(tray.Notify(NIM_ADD, record));
  record.uFlags = NIF_TIP;
  SetTrayTip(record, "再生中 - さくら.mp3");
  EXPECT_FALSE(tray.Notify(NIM_MODIFY, record));
  EXPECT_EQ(tray.tip(), QStringLiteral("再生中 - さくら.mp3"));
  record.uFlags = 0;
  SetTrayTip(record, "ignored");
  tray.Notify(NIM_MODIFY, record);
  EXPECT_EQ(tray.tip(), QStringLiteral("再生中 - さくら.mp3"));
  EXPECT_EQ(tray.shown(), nullptr);
  EXPECT_FALSE(tray.IsShown());
  EXPECT_TRUE(tray.Notify(NIM_DELETE, record));
}

TEST(TrayClicksTest, EitherDesktopsDoubleClickIsAPressThenADoubleClick) {
  using R = QSystemTrayIcon::ActivationReason;
  struct Case {
    const char* desktop;
    std::vector<R> reasons;
    std::vector<unsigned> messages;
  } cases[] = {
      {"XEmbed", {R::Trigger, R::DoubleClick, R::Trigger}, {0x201, 0x203, 0x201}},
      {"StatusNotifier", {R::Trigger, R::Trigger, R::Trigger}, {0x201, 0x203, 0x201}},
      {"other buttons", {R::Context, R::MiddleClick, R::Unknown}, {0x205, 0x208, 0}},
  };
  for (const Case& c : cases) {
    TrayClicks clicks;
    std::vector<unsigned> messages;
    for (R reason : c.reasons) messages.push_back(clicks.MouseMessage(reason));
    EXPECT_EQ(messages, c.messages) << c.desktop;
  }
  // Clicks further apart are single clicks.
  TrayClicks clicks;
  EXPECT_EQ(clicks.MouseMessage(R::Trigger), 0x201u);
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  EXPECT_EQ(clicks.MouseMessage(R::Trigger), 0x201u);
}

}  // namespace
}  // namespace quilo::qt
