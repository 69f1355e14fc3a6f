#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_error.h"

namespace quilo {
namespace {

class SystemBinaryFile final : public BinaryFile {
 public:
  SystemBinaryFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~SystemBinaryFile() override { ::close(fd_); }
  SystemBinaryFile(const SystemBinaryFile&) = delete;
  SystemBinaryFile& operator=(const SystemBinaryFile&) = delete;

  std::size_t Read(void* buffer, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, size - done);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        ThrowFileError(path_);
      }
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

  void Skip(std::uint64_t offset) override { Seek(static_cast<off_t>(offset), SEEK_CUR); }
  void SeekTo(std::uint64_t offset) override { Seek(static_cast<off_t>(offset), SEEK_SET); }

 private:
  void Seek(off_t offset, int whence) {
    if (::lseek(fd_, offset, whence) < 0) ThrowFileError(path_);
  }

  int fd_;
  std::string path_;
};

}  // namespace

std::optional<FileStatus> SystemFiles::GetStatus(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileStatus{static_cast<std::uint64_t>(st.st_size)};
}

std::unique_ptr<BinaryFile> SystemFiles::OpenRead(const std::string& path) {
  // Opened without blocking, so that a pipe or a device named in a playlist cannot hang the
  // player before it is found not to be a file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<SystemBinaryFile>(fd, path);
}

}  // namespace quilo
