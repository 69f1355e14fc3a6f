// Every text the player shows, byte for byte.
#pragma once

namespace quilo::text {

inline constexpr char kProduct[] = "Quilo";
inline constexpr char kNewList[] = "NewList";

inline constexpr char kCaptionError[] = "エラー";
inline constexpr char kCaptionInternalError[] = "内部エラー";
inline constexpr char kCaptionConfirm[] = "確認";

inline constexpr char kRemoveFromListSuffix[] = "\nリストから削除しますか？";
inline constexpr char kCannotOpenFile[] = "ファイルが開けません。";
inline constexpr char kBadFileSize[] = "ファイルのサイズが異常です。";
inline constexpr char kNotLayer3Format[] = "MPEG Layer-3形式ではありません。";
inline constexpr char kBrokenFact[] = "WAVEヘッダが壊れています。(fact)";
inline constexpr char kBrokenData[] = "WAVEヘッダが壊れています。(data)";
inline constexpr char kPlayFileNotFound[] = "再生ファイルが見つかりません。";
inline constexpr char kNotLayer3File[] = "MPEG layer-3ファイルではないか、ファイルが壊れています。";

inline constexpr char kDeviceCannotOpen[] = "メディアプレイヤーで開けません。";
inline constexpr char kDeviceCannotPlay[] = "メディアプレイヤーで再生できません。";
inline constexpr char kTimerError[] = "内部タイマーのエラーです。";

// The file-error report: "「path」にアクセスできませんでした。", a line break, then the cause.
inline constexpr char kFileErrorBeforePath[] = "「";
inline constexpr char kFileErrorAfterPath[] = "」にアクセスできませんでした。";
inline constexpr char kCauseNotFound[] = "ファイルまたはフォルダーが見つかりません。";
inline constexpr char kCauseAccessDenied[] = "アクセスが拒否されました。";
inline constexpr char kCauseDiskFull[] = "ディスクの空き容量が足りません。";
inline constexpr char kCauseIsFolder[] = "ファイルではなくフォルダーです。";
inline constexpr char kCauseNotAFolder[] = "パスの途中にフォルダーではないものがあります。";
inline constexpr char kCauseReadOnlyFileSystem[] = "読み取り専用のファイルシステムです。";
inline constexpr char kCausePathTooLong[] = "パスが長すぎます。";
inline constexpr char kCauseFileTooLarge[] = "ファイルが大きすぎます。";
inline constexpr char kCauseInputOutput[] = "入出力エラーが発生しました。";
inline constexpr char kCauseNoAnswer[] = "ファイルシステムが応答しません。";
inline constexpr char kCauseNotRegularFile[] = "通常のファイルではありません。";
inline constexpr char kCauseLineTooLong[] = "長すぎる行があります。";
inline constexpr char kCauseNulInLine[] = "NUL 文字を含む行があります。";
// Any other cause, around its errno value.
inline constexpr char kCauseUnknownBefore[] = "不明なエラーが発生しました。(errno ";
inline constexpr char kCauseUnknownAfter[] = ")";

// The box of a first instance that cannot listen for later launches.
inline constexpr char kInstanceListenFailed[] = "Failed to register window class!";

inline constexpr char kSaveChanges[] = "リストが変更されています。\n保存しますか？";
inline constexpr char kAreYouSure[] = "よろしいですか？";

inline constexpr char kPlaylistFilter[] =
    "テキストファイル (*.txt)|*.txt|すべてのファイル (*.*)|*.*||";
inline constexpr char kAudioFilter[] =
    "MPEG Layer-3 ﾌｧｲﾙ (*.mp3)|*.mp3|mp3形式 WAV ﾌｧｲﾙ (*.wav)|*.wav||";
inline constexpr char kPlaylistExt[] = "*.txt";
inline constexpr char kAudioExt[] = "*.mp3";

// The desktop's media controls: the desktop entry the player names, and the answers to calls it
// refuses.
inline constexpr char kDesktopEntry[] = "quilo";
inline constexpr char kMediaControlBusy[] = "ダイアログが開いているため、今は実行できません。";
inline constexpr char kMediaControlNotSupported[] = "この操作には対応していません。";

}  // namespace quilo::text
