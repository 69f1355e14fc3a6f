#pragma once

#include <string>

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

}  // namespace quilo
