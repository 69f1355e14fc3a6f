#include "platform/base/file_error.h"

#include <cerrno>

#include "platform/ports/message_box.h"
#include "res/texts.h"

namespace quilo {
namespace {

std::string CauseText(int cause) {
  switch (cause) {
    case ENOENT:
      return text::kCauseNotFound;
    case EACCES:
    case EPERM:
      return text::kCauseAccessDenied;
    case ENOSPC:
    case EDQUOT:
      return text::kCauseDiskFull;
    case EISDIR:
      return text::kCauseIsFolder;
    case ENOTDIR:
      return text::kCauseNotAFolder;
    case EROFS:
      return text::kCauseReadOnlyFileSystem;
    case ENAMETOOLONG:
      return text::kCausePathTooLong;
    case EFBIG:
      return text::kCauseFileTooLarge;
    case EIO:
      return text::kCauseInputOutput;
    default:
      return text::kCauseUnknownBefore + std::to_string(cause) + text::kCauseUnknownAfter;
  }
}

}  // namespace

std::string FileErrorReport(const FileError& error) {
  return text::kFileErrorBeforePath + error.path() + text::kFileErrorAfterPath + "\n" +
         CauseText(error.cause());
}

void ShowFileError(MessageBoxes& boxes, const FileError& error) {
  boxes.Show(FileErrorReport(error), text::kCaptionError, MB_OK | MB_ICONERROR);
}

void ThrowFileError(const std::string& path) { throw FileError(path, errno); }

}  // namespace quilo
