// SystemFiles: audio files read with pread through one small block, and their status.
#include "platform/posix/system_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/base/file_error.h"

namespace quilo {
namespace {

// Reads go through one small block, so the few short reads of a header walk cost one system
// call; skips only move the position.
class SystemBinaryFile final : public BinaryFile {
 public:
  SystemBinaryFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~SystemBinaryFile() override { ::close(fd_); }
  SystemBinaryFile(const SystemBinaryFile&) = delete;
  SystemBinaryFile& operator=(const SystemBinaryFile&) = delete;

  std::size_t Read(void* buffer, std::size_t size) override {
    std::size_t done;
    if (size > sizeof block_) {
      done = ReadAt(buffer, size, position_);
    } else {
      if (position_ < blockStart_ || position_ + size > blockStart_ + blockLength_) {
        // A short read of a regular file is its end: the block takes what one read gives.
        blockStart_ = position_;
        blockLength_ = ReadOnce(block_, sizeof block_, position_);
      }
      done = std::min<std::uint64_t>(size, blockStart_ + blockLength_ - position_);
      std::memcpy(buffer, block_ + (position_ - blockStart_), done);
    }
    position_ += done;
    return done;
  }

  void Skip(std::uint64_t offset) override { position_ += offset; }
  void SeekTo(std::uint64_t offset) override { position_ = offset; }

 private:
  // One read at offset: what the system gives, 0 at the end of the file.
  std::size_t ReadOnce(void* buffer, std::size_t size, std::uint64_t offset) {
    for (;;) {
      const ssize_t n = ::pread(fd_, buffer, size, static_cast<off_t>(offset));
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno == EINTR) continue;
      // A position past what the system can address reads as the end of the file.
      if (errno == EINVAL) return 0;
      ThrowFileError(path_);
    }
  }

  // Reads until size bytes are in or the file ends.
  std::size_t ReadAt(void* buffer, std::size_t size, std::uint64_t offset) {
    std::size_t done = 0;
    while (done < size) {
      const std::size_t n = ReadOnce(static_cast<char*>(buffer) + done, size - done, offset + done);
      if (n == 0) break;
      done += n;
    }
    return done;
  }

  int fd_;
  std::string path_;
  std::uint64_t position_ = 0;
  char block_[512];  // a walk of the usual wrapper reads its first 70 bytes
  std::uint64_t blockStart_ = 0;
  std::size_t blockLength_ = 0;
};

}  // namespace

std::optional<FileStatus> SystemFiles::GetStatus(const std::string& path) {
  struct stat st {};
  const bool found = ::stat(path.c_str(), &st) == 0;
  const std::lock_guard lock(statusMutex_);
  statusPath_.clear();
  if (!found) return std::nullopt;
  statusPath_ = path;
  statusRegular_ = S_ISREG(st.st_mode);
  return FileStatus{static_cast<std::uint64_t>(st.st_size)};
}

std::unique_ptr<BinaryFile> SystemFiles::OpenRead(const std::string& path) {
  bool known = false;
  {
    const std::lock_guard lock(statusMutex_);
    known = path == statusPath_;
    if (known && !statusRegular_) return nullptr;
  }
  // Opened without blocking, so that a pipe or a device named in a playlist cannot hang the
  // player before it is found not to be a file. Reads of a regular file never block anyway,
  // and anything swapped in for the file since its status was read fails its first read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (!known && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<SystemBinaryFile>(fd, path);
}

}  // namespace quilo
