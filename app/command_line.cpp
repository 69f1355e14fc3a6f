// --help and --version, answered before Qt starts.
#include "app/command_line.h"

#include <cstdio>
#include <string_view>

#include "res/command_line_texts.h"

namespace quilo {

std::optional<int> AnswerOptions(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") {
      std::fputs(command_line_text::kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("%s\n", command_line_text::kVersion);
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace quilo
