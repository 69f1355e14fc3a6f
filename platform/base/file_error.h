// FileError, the exception of a file that could not be opened, read or written, and its report.
#pragma once

#include <exception>
#include <string>

namespace quilo {

class MessageBoxes;

// Causes of the player's own, beside the system's errno values (which are all positive).
inline constexpr int kCauseNotRegularFile = -1;  // a pipe, a device or a socket
inline constexpr int kCauseLineTooLong = -2;     // a line longer than LineReader reads
inline constexpr int kCauseNulInLine = -3;       // a line holding a NUL byte

// A text or binary file could not be opened, read or written. Handlers let it pass; the
// boundary that delivers a message to the window catches it and reports it.
class FileError : public std::exception {
 public:
  FileError(std::string path, int cause) : path_(std::move(path)), cause_(cause) {}

  const std::string& path() const { return path_; }
  int cause() const { return cause_; }  // an errno value or a cause of the player's own
  const char* what() const noexcept override { return "file error"; }

 private:
  std::string path_;
  int cause_;
};

// The report's text: the file's path and the cause, in Japanese.
std::string FileErrorReport(const FileError& error);

// Shows the report in an error box owned by the main window.
void ShowFileError(MessageBoxes& boxes, const FileError& error);

// Throws FileError for path with the current errno.
[[noreturn]] void ThrowFileError(const std::string& path);

}  // namespace quilo
