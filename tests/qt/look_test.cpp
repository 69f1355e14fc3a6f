// Widget tests of the Japanese look, the icon, and the tray icon without a tray.
#include "platform/qt/look.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QSystemTrayIcon>

#include "platform/qt/tray_icon.h"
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
  TrayIcon tray;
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
  EXPECT_TRUE(tray.Notify(NIM_DELETE, record));
}

}  // namespace
}  // namespace quilo::qt
