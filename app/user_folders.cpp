// The user's base folders: from the XDG variables or the home folder.
#include "app/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace quilo {

std::string UserFolder(const char* variable, const char* below_home) {
  if (const char* folder = std::getenv(variable); folder && folder[0] == '/') return folder;
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') {
    const passwd* user = ::getpwuid(::getuid());
    home = user ? user->pw_dir : nullptr;
  }
  return home && home[0] == '/' ? std::string(home) + "/" + below_home : std::string();
}

}  // namespace quilo
