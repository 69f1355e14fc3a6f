// FileError, the exception of a file that could not be opened, read or written, and its report.
#pragma once

#include <exception>
#include <string>

namespace quilo {

class MessageBoxes;

// A text or binary file could not be opened, read or written. Handlers let it pass; the
// boundary that delivers a message to the window catches it and reports it.
class FileError : public std::exception {
 public:
  FileError(std::string path, int cause) : path_(std::move(path)), cause_(cause) {}

  const std::string& path() const { return path_; }
  int cause() const { return cause_; }  // an errno value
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
