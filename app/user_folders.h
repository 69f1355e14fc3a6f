// The user's base folders as the XDG variables name them, or their places in the home folder.
#pragma once

#include <string>

namespace quilo {

// $variable when it holds an absolute path, else below_home in the user's home folder ($HOME,
// or the password entry's); empty when there is no home folder either.
std::string UserFolder(const char* variable, const char* below_home);

}  // namespace quilo
