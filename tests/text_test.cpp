// Tests of the byte-string helpers, the tray tip and the time texts.
#include "platform/base/text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/tray_tip.h"
#include "playback/track_time.h"

namespace quilo {
namespace {

TEST(Utf8Prefix, CutsOnlyAtCharacterBoundaries) {
  const std::string kana = "あいう";  // three bytes each
  EXPECT_EQ(Utf8Prefix(kana, 9), kana);
  EXPECT_EQ(Utf8Prefix(kana, 8), "あい");
  EXPECT_EQ(Utf8Prefix(kana, 2), "");
  // A stray byte is a character of its own and may be cut after.
  EXPECT_EQ(Utf8Prefix("ab\xFF"
                       "cd",
                       3),
            "ab\xFF");
  // A sequence broken off at the end of the text is not taken as whole.
  EXPECT_EQ(Utf8Prefix("a\xE3\x81", 2), "a\xE3");
}

TEST(FileNamePart, TakesTheTextAfterTheLastSlash) {
  struct Case {
    std::string path, name;
  } cases[] = {
      {"/music/a.mp3", "a.mp3"},
      {"a.mp3", "a.mp3"},
      {"/music/", ""},
      {"/音楽/曲.mp3", "曲.mp3"},
      {"C:\\dir\\x.mp3", "C:\\dir\\x.mp3"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
}

TEST(FileNamePart, KeepsAtMost259BytesWithoutSplittingACharacter) {
  const std::string ascii(300, 'x');
  EXPECT_EQ(FileNamePart("/d/" + ascii), std::string(259, 'x'));
  std::string kana;
  for (int i = 0; i < 100; ++i) kana += "曲";  // 300 bytes
  EXPECT_EQ(FileNamePart("/d/" + kana).size(), 258u);
}

TEST(TrayTip, HoldsAtMost63BytesAndCutsBeforeASplitCharacter) {
  NotifyIconRecord record;
  SetTrayTip(record, std::string(100, 'a'));
  EXPECT_EQ(std::string(record.szTip.data()), std::string(63, 'a'));
  SetTrayTip(record, "[ 00:00:01 ] " + std::string(49, 'b') + "曲");  // 62 + 3 bytes
  EXPECT_EQ(std::string(record.szTip.data()), "[ 00:00:01 ] " + std::string(49, 'b'));
  SetTrayTip(record, "Quilo");
  EXPECT_EQ(std::string(record.szTip.data()), "Quilo");
}

TEST(TrackTime, FormatsHoursMinutesSecondsWithAGrowingHourField) {
  EXPECT_EQ(FormatHms(0), "00:00:00");
  EXPECT_EQ(FormatHms(3725), "01:02:05");
  EXPECT_EQ(FormatHms(100 * 3600 + 59), "100:00:59");
  EXPECT_EQ(FormatHms(4294967295u), "1193046:28:15");
  EXPECT_EQ(FormatBitRate(128), "128kbit/s");
}

}  // namespace
}  // namespace quilo
