// A really full disk for a test: a tmpfs of a few pages in a mount namespace of a child's own.
#pragma once

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>

#include "tests/temp_dir.h"

namespace quilo::test {

// Runs body in a child process on a file system of its own that holds the given bytes, mounted
// at a fresh folder in a mount namespace that only the child sees (root makes one; other users
// make it in a user namespace of their own), so the machine's mounts never change. Gives what
// body returned, or, when the system lets no such file system be mounted, why in reason and
// nothing else. A disk that cannot reserve refuses fallocate as some network and FUSE file
// systems do (the child's system calls are filtered).
class SmallDisk {
 public:
  explicit SmallDisk(std::size_t bytes, bool reserves = true)
      : bytes_(bytes), reserves_(reserves) {}

  bool Run(const std::function<std::string(const std::string& folder)>& body,
           std::string& result) const {
    TempDir mountPoint;
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) return Refused(result, "pipe", errno);
    const pid_t child = ::fork();
    if (child < 0) {
      const int cause = errno;
      ::close(channel[0]);
      ::close(channel[1]);
      return Refused(result, "fork", cause);
    }
    if (child == 0) {
      ::close(channel[0]);
      std::string answer;
      if (const char* step = Mount(mountPoint.path().string())) {
        answer = std::string(1, '\0') + step + ": " + std::strerror(errno);
      } else {
        try {
          answer = body(mountPoint.path().string());
        } catch (...) {
          answer = "body threw";
        }
      }
      const bool sent =
          ::write(channel[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
      ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    result.clear();
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      result = "the child did not end by itself";
      return true;
    }
    if (!result.empty() && result[0] == '\0') {
      result.erase(0, 1);
      return false;
    }
    return true;
  }

 private:
  static bool Refused(std::string& reason, const char* step, int cause) {
    reason = std::string(step) + ": " + std::strerror(cause);
    return false;
  }

  // The step that failed, with errno set, or nullptr once the file system is mounted.
  const char* Mount(const std::string& folder) const {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid != 0) {
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return "unshare a user namespace";
      if (!WriteFile("/proc/self/setgroups", "deny") ||
          !WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
          !WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
        return "map the user";
      }
    } else if (::unshare(CLONE_NEWNS) != 0) {
      return "unshare a mount namespace";
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "keep mounts";
    const std::string options = "size=" + std::to_string(bytes_) + ",mode=0755";
    if (::mount("quilo-test", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) return "mount";
    if (!reserves_ && !RefuseReservations()) return "filter fallocate";
    return nullptr;
  }

  // From now on fallocate fails with EOPNOTSUPP in this process.
  static bool RefuseReservations() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fallocate, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EOPNOTSUPP & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{sizeof filter / sizeof filter[0], filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
  }

  static bool WriteFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
  }

  std::size_t bytes_;
  bool reserves_;
};

}  // namespace quilo::test
