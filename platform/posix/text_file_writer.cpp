// TextFileWriter: a nameless replacement renamed over the old file, or a write in place.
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

// A stream over fd, or nothing with fd closed and errno kept.
std::FILE* Stream(int fd) {
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    const int cause = errno;
    ::close(fd);
    errno = cause;
  }
  return file;
}

// Waits until the file's or folder's bytes are on the disk; some files (a device) hold none.
bool Sync(int fd) { return ::fsync(fd) == 0 || errno == EINVAL; }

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
  if (file_) std::fclose(file_);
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
  file_ = Stream(fd);
  if (!file_) Fail();
  return true;
}

void TextFileWriter::OpenInPlace() {
  const int fd = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) ThrowFileError(path_);
  file_ = Stream(fd);
  if (!file_) Fail();
}

void TextFileWriter::NameReplacement() {
  const std::string self = "/proc/self/fd/" + std::to_string(::fileno(file_));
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
  if (file_) std::fclose(file_);
  file_ = nullptr;
  Discard();
  throw FileError(path_, cause);
}

void TextFileWriter::WriteLine(std::string_view line) {
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() ||
      std::fwrite("\r\n", 1, 2, file_) != 2) {
    Fail();
  }
}

void TextFileWriter::Commit() {
  if (std::fflush(file_) != 0 || !Sync(::fileno(file_))) Fail();
  if (folder_ >= 0 && temp_.empty()) NameReplacement();
  std::FILE* file = std::exchange(file_, nullptr);
  if (std::fclose(file) != 0) Fail();
  if (folder_ < 0) return;
  if (::renameat(folder_, temp_.c_str(), folder_, name_.c_str()) != 0) Fail();
  temp_.clear();
  // The rename reaches the disk with the folder.
  if (!Sync(folder_)) Fail();
  Discard();
}

}  // namespace quilo
