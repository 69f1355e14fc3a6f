// TextFileWriter: a nameless replacement renamed over the old file, or the new bytes written over
// it once the room for them is reserved.
#include "platform/posix/text_file_writer.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "platform/base/file_error.h"

namespace quilo {
namespace {

constexpr int kMaxLinks = 40;  // the system's own limit for one path
// A replacement is written in blocks this large: one system call for some 18,000 short lines.
constexpr std::size_t kBlock = 1 << 20;

// The file that path leads to once every symbolic link at its end has been followed; a link
// leading nowhere leads to the file it names, which the save creates.
std::string FollowLinks(const std::string& path) {
  std::string target = path;
  for (int links = 0;; ++links) {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(target.c_str(), buffer, sizeof buffer);
    if (length < 0) {
      if (errno == EINVAL || errno == ENOENT) return target;  // not a link, or nothing yet
      ThrowFileError(path);
    }
    if (links == kMaxLinks) throw FileError(path, ELOOP);
    if (static_cast<std::size_t>(length) == sizeof buffer) throw FileError(path, ENAMETOOLONG);
    const std::string link(buffer, static_cast<std::size_t>(length));
    const std::size_t slash = target.rfind('/');
    target = link.starts_with('/') || slash == std::string::npos
                 ? link
                 : target.substr(0, slash + 1) + link;
  }
}

// The causes for which a folder refuses a new file but may still let its files be written.
bool FolderTakesNoNewFile(int cause) {
  return cause == EACCES || cause == EPERM || cause == EROFS || cause == ENAMETOOLONG;
}

// Gives name a fresh hidden value for which make succeeds, retrying while the name is taken.
// Hidden, and short whatever the file's own name, so that any name leaves room for it. Leaves
// name empty and errno set when make fails otherwise.
template <typename Make>
bool MakeHiddenName(std::string& name, Make make) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int tries = 0; tries < 100; ++tries) {
    unsigned char random[6];
    if (::getrandom(random, sizeof random, 0) != sizeof random) break;
    name = ".quilo-";
    for (const unsigned char r : random) name += kLetters[r % (sizeof kLetters - 1)];
    if (make(name.c_str())) return true;
    if (errno != EEXIST) break;
  }
  const int cause = errno;
  name.clear();
  errno = cause;
  return false;
}

// Writes all of bytes at offset, or at fd's position when offset is negative; false with errno
// set when the system takes no more.
bool WriteAll(int fd, std::string_view bytes, off_t offset = -1) {
  while (!bytes.empty()) {
    const ssize_t n = offset < 0 ? ::write(fd, bytes.data(), bytes.size())
                                 : ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    if (offset >= 0) offset += n;
  }
  return true;
}

// Waits until the file's or folder's bytes are on the disk; some files (a device) hold none.
bool Sync(int fd) { return ::fsync(fd) == 0 || errno == EINVAL; }

// Makes the blocks that bytes will take at the start of a regular file of the given length the
// file's own, before any of its bytes changes: a full disk, a quota or a size limit fails here.
// The file grows to the new length where it is longer; false with errno set.
bool Reserve(int fd, std::string_view bytes, off_t length) {
  const auto size = static_cast<off_t>(bytes.size());
  if (size == 0 || ::fallocate(fd, 0, 0, size) == 0) return true;
  if (errno != EOPNOTSUPP) return false;
  // A file system that cannot reserve (some network and FUSE ones): the new bytes past the old
  // end are written and synced first, which takes their blocks; the old ones hold their own.
  return size <= length ||
         (WriteAll(fd, bytes.substr(static_cast<std::size_t>(length)), length) && Sync(fd));
}

}  // namespace

TextFileWriter::TextFileWriter(std::string path)
    : path_(std::move(path)), target_(FollowLinks(path_)) {
  const std::size_t slash = target_.rfind('/');
  name_ = target_.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : target_.substr(0, slash);
  struct stat old {};
  const bool exists = ::lstat(target_.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) ThrowFileError(path_);
  if (exists && S_ISDIR(old.st_mode)) throw FileError(path_, EISDIR);
  // A rename would replace even a file the user may not write: refuse it as opening would.
  if (exists && ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
    ThrowFileError(path_);
  }
  // A replacement would split hard links and cannot stand in for a device or a pipe.
  const bool replace = !exists || (S_ISREG(old.st_mode) && old.st_nlink == 1);
  if (!replace || !OpenReplacement(folder, exists ? &old : nullptr)) OpenInPlace();
}

TextFileWriter::~TextFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  Discard();
}

bool TextFileWriter::OpenReplacement(const std::string& folder, const struct stat* old) {
  folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int fd = folder_ < 0 ? -1 : ::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0 && folder_ >= 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
    // A file system without nameless files: the replacement is named, and hidden, from the start.
    MakeHiddenName(temp_, [&](const char* name) {
      fd = ::openat(folder_, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      return fd >= 0;
    });
  }
  if (fd < 0) {
    const int cause = errno;
    Discard();
    if (FolderTakesNoNewFile(cause)) return false;
    throw FileError(path_, cause);
  }
  // The old file's owner, then its permissions: a change of owner clears the set-id bits. A
  // replacement that cannot have them would change who may use the file.
  struct stat now {};
  if (old && (::fstat(fd, &now) != 0 ||
              ((now.st_uid != old->st_uid || now.st_gid != old->st_gid) &&
               ::fchown(fd, old->st_uid, old->st_gid) != 0) ||
              ::fchmod(fd, old->st_mode & 07777) != 0)) {
    ::close(fd);
    Discard();
    return false;
  }
  fd_ = fd;
  bytes_.reserve(kBlock + kBlock / 4);  // a block, and the line that fills it
  return true;
}

// Opened now, so that a file that cannot be written is refused before any line is made, but not
// truncated: its old bytes stay until Commit has every new one. Without blocking: a pipe that no
// one reads is refused (ENXIO) instead of holding the open until a reader comes.
void TextFileWriter::OpenInPlace() {
  fd_ = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd_ < 0) ThrowFileError(path_);
  if (::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK) != 0) Fail();
}

void TextFileWriter::NameReplacement() {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  const bool named = MakeHiddenName(temp_, [&](const char* name) {
    return ::linkat(AT_FDCWD, self.c_str(), folder_, name, AT_SYMLINK_FOLLOW) == 0;
  });
  if (!named) Fail();
}

void TextFileWriter::Discard() {
  if (!temp_.empty()) ::unlinkat(folder_, temp_.c_str(), 0);
  temp_.clear();
  if (folder_ >= 0) ::close(folder_);
  folder_ = -1;
}

void TextFileWriter::Fail() {
  const int cause = errno;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  Discard();
  throw FileError(path_, cause);
}

void TextFileWriter::WriteLine(std::string_view line) {
  bytes_.append(line).append("\r\n");
  // A replacement takes its bytes a block at a time; a file written in place waits for Commit.
  if (folder_ >= 0 && bytes_.size() >= kBlock) {
    if (!WriteAll(fd_, bytes_)) Fail();
    bytes_.clear();
  }
}

// The new bytes of a file written in place replace its old ones only once the room for them is
// reserved, so that a save that fails leaves the old bytes; a device or a pipe takes them as they
// come.
void TextFileWriter::WriteInPlace() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) Fail();
  if (!S_ISREG(st.st_mode)) {
    if (!WriteAll(fd_, bytes_)) Fail();
    return;
  }
  if (!Reserve(fd_, bytes_, st.st_size)) {
    // A reservation cut short may have made the file longer: it gets its old length back.
    const int cause = errno;
    if (::ftruncate(fd_, st.st_size) == 0) errno = cause;
    Fail();
  }
  if (!WriteAll(fd_, bytes_, 0) || ::ftruncate(fd_, static_cast<off_t>(bytes_.size())) != 0) {
    Fail();
  }
}

void TextFileWriter::Commit() {
  if (folder_ < 0) {
    WriteInPlace();
  } else if (!WriteAll(fd_, bytes_)) {
    Fail();
  }
  if (!Sync(fd_)) Fail();
  if (folder_ >= 0 && temp_.empty()) NameReplacement();
  if (::close(std::exchange(fd_, -1)) != 0) Fail();
  if (folder_ < 0) return;
  if (::renameat(folder_, temp_.c_str(), folder_, name_.c_str()) != 0) Fail();
  temp_.clear();
  // The rename reaches the disk with the folder.
  if (!Sync(folder_)) Fail();
  Discard();
}

}  // namespace quilo
