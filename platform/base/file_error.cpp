// The file-error report: the path and the cause of a failed open, read or write, shown in a box.
#include "platform/base/file_error.h"

#include <cerrno>

#include "platform/ports/message_box.h"
#include "res/texts.h"

namespace quilo {
namespace {

struct Cause {
  int value;  // errno
  const char* text;
};

constexpr Cause kCauses[] = {
    {ENOENT, text::kCauseNotFound},
    {EACCES, text::kCauseAccessDenied},
    {EPERM, text::kCauseAccessDenied},
    {ENOSPC, text::kCauseDiskFull},
    {EDQUOT, text::kCauseDiskFull},
    {EISDIR, text::kCauseIsFolder},
    {ENOTDIR, text::kCauseNotAFolder},
    {EROFS, text::kCauseReadOnlyFileSystem},
    {ENAMETOOLONG, text::kCausePathTooLong},
    {EFBIG, text::kCauseFileTooLarge},
    {EIO, text::kCauseInputOutput},
    {ETIMEDOUT, text::kCauseNoAnswer},
    {kCauseNotRegularFile, text::kCauseNotRegularFile},
    {kCauseLineTooLong, text::kCauseLineTooLong},
    {kCauseNulInLine, text::kCauseNulInLine},
};

std::string CauseText(int cause) {
  for (const Cause& known : kCauses) {
    if (known.value == cause) return known.text;
  }
  return text::kCauseUnknownBefore + std::to_string(cause) + text::kCauseUnknownAfter;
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
