// ReportTrack, quilo-probe's view of one file, and the escaping of what it prints.
#pragma once

#include <string>
#include <string_view>

namespace quilo {

class Files;

struct TrackReport {
  std::string line;  // tab-separated, without the line break
  bool playable = false;
};

// Takes the file at path through the steps the player takes before it plays an entry, in the
// same order, and reports what each step found up to where the player would stop. The line
// format is the one quilo-probe --help describes.
TrackReport ReportTrack(Files& files, const std::string& path);

// text with a backslash, a tab, a line feed and a carriage return written as \\, \t, \n and
// \r, and every other control byte as \xHH; all other bytes as they are.
std::string EscapeControlBytes(std::string_view text);

}  // namespace quilo
