// Text files: lines read up to CR LF or LF; whether a file can be kept at a path; folders made.
#include "platform/posix/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

namespace {

// Large enough that a long playlist takes few reads; lines are copied out of it once.
constexpr std::size_t kReadBlock = std::size_t{64} << 10;

}  // namespace

TextFileReader::TextFileReader(const std::string& path)
    : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
  if (fd_ < 0) ThrowFileError(path_);
  struct stat st {};
  if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd_);
    throw FileError(path_, EISDIR);
  }
  buffer_.reset(new char[kReadBlock]);
}

TextFileReader::~TextFileReader() { ::close(fd_); }

bool TextFileReader::Fill() {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.get(), kReadBlock);
    if (n > 0) {
      begin_ = 0;
      end_ = static_cast<std::size_t>(n);
      return true;
    }
    if (n == 0) return false;
    if (errno != EINTR) ThrowFileError(path_);
  }
}

bool TextFileReader::ReadLine(std::string& line) {
  line.clear();
  bool read = false;  // whether the line has a byte or its end yet
  for (;;) {
    if (begin_ == end_ && !Fill()) return read;
    const char* start = buffer_.get() + begin_;
    const std::size_t available = end_ - begin_;
    const auto* lf = static_cast<const char*>(std::memchr(start, '\n', available));
    if (!lf) {
      line.append(start, available);
      begin_ = end_;
      read = true;
      continue;
    }
    line.append(start, static_cast<std::size_t>(lf - start));
    begin_ += static_cast<std::size_t>(lf - start) + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
}

}  // namespace quilo
