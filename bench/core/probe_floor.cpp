// The floor of quilo-probe over many files: for each file only the system calls the probe must
// make, and one line out. The file's status; an open, one read of the wrapper's bytes and a
// close; a second open, a read of the four header bytes where the audio starts, and a close.
//
//   quilo_probe_floor FILE...
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

std::uint32_t Le32(const unsigned char* b) {
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// Where a wrapped file's audio starts, from its first bytes (the walk's reach); 0 for a bare one.
std::uint64_t DataOffset(const unsigned char* b, ssize_t n) {
  if (n < 70 || std::memcmp(b, "RIFF", 4) != 0) return 0;
  const std::uint64_t fact = 20 + Le32(b + 16);
  if (fact + 8 > static_cast<std::uint64_t>(n)) return 0;
  return fact + 8 + Le32(b + fact + 4) + 8;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned char bytes[96];
  int unreadable = 0;
  for (int i = 1; i < argc; ++i) {
    struct stat st {};
    if (::stat(argv[i], &st) != 0) {
      ++unreadable;
      continue;
    }
    int fd = ::open(argv[i], O_RDONLY | O_CLOEXEC);
    const ssize_t n = fd < 0 ? -1 : ::pread(fd, bytes, sizeof bytes, 0);
    if (fd >= 0) ::close(fd);
    fd = ::open(argv[i], O_RDONLY | O_CLOEXEC);
    if (fd < 0 || n < 0 || ::pread(fd, bytes, 4, static_cast<off_t>(DataOffset(bytes, n))) != 4) {
      ++unreadable;
    }
    if (fd >= 0) ::close(fd);
    std::fputs(argv[i], stdout);
    std::fputc('\n', stdout);
  }
  return unreadable == 0 ? 0 : 1;
}
