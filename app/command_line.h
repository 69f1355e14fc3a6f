// The options quilo answers before it starts: --help and --version.
#pragma once

#include <optional>

namespace quilo {

// Answers --help (or -h) and --version on standard output, whichever comes first among the
// arguments before a "--", and gives the exit status 0; without them nothing is printed and
// the player starts (nullopt). No display is needed.
std::optional<int> AnswerOptions(int argc, const char* const* argv);

}  // namespace quilo
