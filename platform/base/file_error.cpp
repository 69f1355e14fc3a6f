#include "platform/base/file_error.h"

#include <cerrno>

#include "platform/ports/message_box.h"
#include "res/texts.h"

namespace quilo {
namespace {

std::string CauseText(int cause) {
  switch (cause) {
    case ENOENT:
      return "ファイルまたはフォルダーが見つかりません。";
    case EACCES:
    case EPERM:
      return "アクセスが拒否されました。";
    case ENOSPC:
    case EDQUOT:
      return "ディスクの空き容量が足りません。";
    case EISDIR:
      return "ファイルではなくフォルダーです。";
    case ENOTDIR:
      return "パスの途中にフォルダーではないものがあります。";
    case EROFS:
      return "読み取り専用のファイルシステムです。";
    case ENAMETOOLONG:
      return "パスが長すぎます。";
    case EFBIG:
      return "ファイルが大きすぎます。";
    case EIO:
      return "入出力エラーが発生しました。";
    default:
      return "不明なエラーが発生しました。(errno " + std::to_string(cause) + ")";
  }
}

}  // namespace

std::string FileErrorReport(const FileError& error) {
  return "「" + error.path() + "」にアクセスできませんでした。\n" + CauseText(error.cause());
}

void ShowFileError(MessageBoxes& boxes, const FileError& error) {
  boxes.Show(FileErrorReport(error), text::kCaptionError, MB_OK | MB_ICONERROR);
}

void ThrowFileError(const std::string& path) { throw FileError(path, errno); }

}  // namespace quilo
