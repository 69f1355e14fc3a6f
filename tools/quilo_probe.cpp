// quilo-probe's command line: its options, one report line per file, and its exit status.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/system_files.h"
#include "res/probe_tool_texts.h"
#include "tools/probe_report.h"

int main(int argc, char** argv) {
  using quilo::tool_text::kHelp;
  using quilo::tool_text::kUsage;
  std::vector<std::string> paths;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--help") {
      std::fputs(kUsage, stdout);
      std::fputs(kHelp, stdout);
      return 0;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "%s%s\n%s", quilo::tool_text::kUnknownOption,
                   quilo::EscapeControlBytes(arg).c_str(), kUsage);
      return 2;
    } else {
      paths.emplace_back(arg);
    }
  }
  if (paths.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  quilo::SystemFiles files;
  bool allPlayable = true;
  for (const std::string& path : paths) {
    const quilo::TrackReport report = quilo::ReportTrack(files, path);
    std::fwrite(report.line.data(), 1, report.line.size(), stdout);
    std::fputc('\n', stdout);
    allPlayable = allPlayable && report.playable;
  }
  return allPlayable ? 0 : 1;
}
