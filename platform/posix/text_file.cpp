// Text files: lines read up to CR LF or LF, saves through a temporary file renamed over the old.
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

TextFileWriter::TextFileWriter(std::string path)
    : path_(std::move(path)), temp_(path_ + ".XXXXXX") {
  const int fd = ::mkostemp(temp_.data(), O_CLOEXEC);
  if (fd < 0) {
    temp_.clear();
    ThrowFileError(path_);
  }
  // The new file gets the old one's permissions, or the usual ones for a new file.
  struct stat st {};
  mode_t mode = 0666;
  if (::stat(path_.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  ::fchmod(fd, mode);
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    ::close(fd);
    Fail();
  }
}

TextFileWriter::~TextFileWriter() {
  if (file_) std::fclose(file_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

void TextFileWriter::Fail() {
  const int cause = errno;
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  throw FileError(path_, cause);
}

void TextFileWriter::WriteLine(std::string_view line) {
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() ||
      std::fwrite("\r\n", 1, 2, file_) != 2) {
    Fail();
  }
}

void TextFileWriter::Commit() {
  if (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0) Fail();
  std::FILE* file = std::exchange(file_, nullptr);
  if (std::fclose(file) != 0) Fail();
  if (::rename(temp_.c_str(), path_.c_str()) != 0) Fail();
  temp_.clear();
}

}  // namespace quilo
