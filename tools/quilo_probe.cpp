#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/system_files.h"
#include "tools/probe_report.h"

namespace {

constexpr char kUsage[] = "usage: quilo-probe [--] FILE...\n       quilo-probe --help\n";

constexpr char kHelp[] = R"(
Takes each FILE through the steps the player takes before it plays an entry, and prints
one line per FILE, in the order given. Fields are separated by tabs; paths are printed as
given and every text as its UTF-8 bytes.

A file the player would play:
  PATH  KIND  offset=N  size=N  HEADER  RATE  TIME
A file it would not play: the fields found before the player stopped, then OUTCOME and TEXT:
  PATH  [KIND  offset=N  size=N  [HEADER  RATE]]  OUTCOME  TEXT

  KIND     what the RIFF/WAVE walk found: PROBE_RIFF, PROBE_RAW, PROBE_BROKEN,
           PROBE_NOT_LAYER3 or PROBE_OPEN_FAILED
  offset   where the walk left the start of the audio
  size     the byte count the length is computed from: the data chunk's size for
           PROBE_RIFF, else the file's size
  HEADER   the first frame header, e.g. "sync=0xFFF version=1 layer=1 protection=1 index=9"
           (space-separated within the field)
  RATE     the bit rate as the list shows it, e.g. 128kbit/s
  TIME     the length as the list shows it, hh:mm:ss
  OUTCOME  refused     TEXT is the message of the player's error box, without the
                       "\nリストから削除しますか？" that every one of these boxes adds
           file-error  a read failed; TEXT is the player's file-error report, its line
                       break written as a tab
           silent      the file could not be opened a second time to read its frame
                       header; the player shows nothing and does not play it

Exit status: 0 when every FILE would play, 1 when some would not, 2 on bad usage.
)";

}  // namespace

int main(int argc, char** argv) {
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
      std::fprintf(stderr, "quilo-probe: unknown option %s\n%s", argv[i], kUsage);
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
