// The files a launch is given on its command line.
#pragma once

#include <optional>

#include "app/instance_guard.h"

namespace quilo {

// The launch's request from its arguments (Qt's own already taken out): every argument a file,
// "--" once to end the options, relative paths resolved against this process's working folder
// (the running instance's differs). Empty, and said on standard error, for an unknown option,
// a relative path without a working folder, or more files or bytes than one launch may hand over.
std::optional<LaunchRequest> LaunchFromArguments(int argc, char** argv);

}  // namespace quilo
