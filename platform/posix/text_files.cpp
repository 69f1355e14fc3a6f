// SystemTextFiles: regular files opened without blocking, read whole; saves through the writer.
#include "platform/posix/text_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/base/file_error.h"
#include "platform/posix/text_file_writer.h"

namespace quilo {
namespace {

class SystemTextSource final : public TextSource {
 public:
  SystemTextSource(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~SystemTextSource() override { ::close(fd_); }
  SystemTextSource(const SystemTextSource&) = delete;
  SystemTextSource& operator=(const SystemTextSource&) = delete;

  std::size_t Read(char* buffer, std::size_t size) override {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, size);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) ThrowFileError(path_);
    }
  }

 private:
  int fd_;
  std::string path_;
};

class SystemTextSink final : public TextSink {
 public:
  explicit SystemTextSink(const std::string& path) : writer_(path) {}
  void WriteLine(std::string_view line) override { writer_.WriteLine(line); }
  void Commit() override { writer_.Commit(); }

 private:
  TextFileWriter writer_;
};

}  // namespace

bool SystemTextFiles::Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::unique_ptr<TextSource> SystemTextFiles::OpenRead(const std::string& path) {
  // Without blocking: opening a pipe for reading waits for a writer, and a device may wait too.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) ThrowFileError(path);
  struct stat st {};
  int cause = 0;
  if (::fstat(fd, &st) != 0) {
    cause = errno;
  } else if (S_ISDIR(st.st_mode)) {
    cause = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    cause = kCauseNotRegularFile;
  } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    cause = errno;  // a regular file's reads wait for its bytes, as they should
  }
  if (cause != 0) {
    ::close(fd);
    throw FileError(path, cause);
  }
  return std::make_unique<SystemTextSource>(fd, path);
}

std::unique_ptr<TextSink> SystemTextFiles::Create(const std::string& path) {
  return std::make_unique<SystemTextSink>(path);
}

}  // namespace quilo
