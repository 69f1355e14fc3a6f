// Text files: lines read up to CR LF or LF; whether a file can be kept at a path; folders made.
#include "platform/posix/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/base/file_error.h"

namespace quilo {

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool CanKeepFileAt(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return false;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
  return !S_ISDIR(st.st_mode) && ::access(path.c_str(), W_OK) == 0;
}

bool MakeFolders(const std::string& path, unsigned mode) {
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string part = path.substr(0, end);
    if (!part.empty() && ::mkdir(part.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
      return false;
    }
    if (end == std::string::npos) break;
  }
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TextFileReader::TextFileReader(const std::string& path)
    : path_(path), file_(std::fopen(path.c_str(), "rbe")) {
  if (!file_) ThrowFileError(path_);
  struct stat st {};
  if (::fstat(::fileno(file_), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(file_);
    throw FileError(path_, EISDIR);
  }
}

TextFileReader::~TextFileReader() {
  std::free(buffer_);
  std::fclose(file_);
}

bool TextFileReader::ReadLine(std::string& line) {
  errno = 0;
  const ssize_t length = ::getdelim(&buffer_, &capacity_, '\n', file_);
  if (length < 0) {
    if (std::ferror(file_)) ThrowFileError(path_);
    return false;
  }
  std::size_t end = static_cast<std::size_t>(length);
  if (end > 0 && buffer_[end - 1] == '\n') {
    --end;
    if (end > 0 && buffer_[end - 1] == '\r') --end;
  }
  line.assign(buffer_, end);
  return true;
}

}  // namespace quilo
