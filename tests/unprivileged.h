// Runs part of a test as a user whom permission bits bind, also when the tests run as root.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace quilo::test {

// The user is nobody when the tests run as root (root passes every permission check), else the
// user running them.
class Unprivileged {
 public:
  static constexpr uid_t kNobody = 65534;

  bool isOtherUser() const { return ::geteuid() == 0; }
  uid_t uid() const { return isOtherUser() ? kNobody : ::geteuid(); }
  gid_t gid() const { return isOtherUser() ? kNobody : ::getegid(); }

  // Gives path itself, not what lies below it, to the user.
  void Own(const std::string& path) const {
    if (isOtherUser() && ::lchown(path.c_str(), uid(), gid()) != 0) std::abort();
  }

  // Runs body in a child process as the user and returns what it returned (0 to 255), or -1
  // when the child did not end by itself.
  int Run(const std::function<int()>& body) const {
    const pid_t child = ::fork();
    if (child == 0) {
      if (isOtherUser() &&
          (::setgroups(0, nullptr) != 0 || ::setgid(gid()) != 0 || ::setuid(uid()) != 0)) {
        ::_exit(255);
      }
      int result = 255;
      try {
        result = body();
      } catch (...) {
      }
      ::_exit(result);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
};

}  // namespace quilo::test
