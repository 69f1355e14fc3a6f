// The files a launch is given on its command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/instance_guard.h"

namespace quilo {

// The launch's request from its arguments, read before Qt starts: every argument a file, "--"
// once to end the options, relative paths resolved against this process's working folder (the
// running instance's differs). Empty, and said on standard error, for an unknown option, a
// relative path without a working folder, or more files or bytes than one launch may hand over.
// The one option of Qt's that is taken, "-session ID" (how a session manager restarts a player
// it saved), goes to qt, after the program's name.
std::optional<LaunchRequest> LaunchFromArguments(int argc, char** argv,
                                                 std::vector<std::string>& qt);

}  // namespace quilo
