// CheckTrack, the steps the play command and quilo-probe take before a track plays.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "probe/frame_header.h"
#include "probe/track_probe.h"

namespace quilo {

class Files;

// What the steps before playing found about a file, each once its step has run.
struct TrackFindings {
  // Once the file was found: the walk's result; dataSize is the size the length comes from.
  std::optional<ProbeResult> probe;
  std::optional<MpegHeaderFields> header;  // once the first frame header was read
  LeadBytes lead{};                        // with the header: the bytes it was read from
  std::int32_t rate = 0;                   // the header's rate, with the header
  std::uint32_t seconds = 0;               // the length, for a playable file
};

enum class TrackVerdict {
  kPlayable,
  kRefused,  // the refusal's message went to the prompt
  kSilent,   // the file could not be opened again for its frame header: nothing is said
};

// Takes the file at path through the steps the play command takes before it hands a file to
// the device, in its order: the file's status, the walk of its wrapper, the first frame header,
// its rate and the length. Each refusal's message goes to prompt, the walk's while the file is
// still open. A step that throws FileError leaves the earlier steps' findings in found. A file
// whose status, open or read stalls (FileStalled) is refused as one that cannot be opened.
TrackVerdict CheckTrack(Files& files, const std::string& path, const TrackPrompt& prompt,
                        TrackFindings& found);

}  // namespace quilo
