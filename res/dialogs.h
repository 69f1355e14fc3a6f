// The dialog templates: their texts, and positions and sizes in dialog units.
#pragma once

// A dialog unit is a quarter of the dialog font's average character width across, an eighth of
// its height down.
namespace quilo::dialog {

struct Box {
  int x, y, cx, cy;
};

inline constexpr int kFontPoints = 9;

// The player's window.
inline constexpr char kMainCaption[] = "Quilo";
inline constexpr Box kMainSize{0, 0, 299, 207};
inline constexpr char kColumnFileName[] = "ファイル名";
inline constexpr char kColumnTime[] = "時間";
inline constexpr char kColumnBitRate[] = "BitRate";

// The settings dialog. Its edit takes the gap between tracks as one digit, which its up-down keeps
// between the lowest and the highest gap.
inline constexpr char kSettingsCaption[] = "設定";
inline constexpr Box kSettingsSize{0, 0, 246, 49};
inline constexpr Box kIntervalEdit{57, 17, 27, 14};
inline constexpr int kGapDigits = 1;
inline constexpr int kLowestGap = 0;
inline constexpr int kHighestGap = 9;
inline constexpr Box kIntervalSpin{79, 17, 9, 14};
inline constexpr char kSecondsLabel[] = "秒";
inline constexpr Box kSecondsLabelBox{89, 21, 8, 8};
inline constexpr char kOk[] = "OK";
inline constexpr Box kSettingsOk{132, 25, 50, 14};
inline constexpr char kCancel[] = "ｷｬﾝｾﾙ";
inline constexpr Box kSettingsCancel{188, 25, 50, 14};
inline constexpr char kIntervalGroup[] = "再生間隔";
inline constexpr Box kIntervalGroupBox{7, 7, 103, 32};

// The version box.
inline constexpr char kVersionCaption[] = "ﾊﾞｰｼﾞｮﾝ情報";
inline constexpr Box kVersionSize{0, 0, 171, 73};
inline constexpr char kVersionClose[] = "閉じる";
inline constexpr Box kVersionCloseBox{109, 48, 55, 18};
inline constexpr char kVersionText[] = "Quilo\nVersion 0.88.01\nProgramed by KIVORA";
inline constexpr Box kVersionTextBox{14, 16, 84, 29};
inline constexpr Box kVersionGroupBox{7, 7, 100, 41};

}  // namespace quilo::dialog
