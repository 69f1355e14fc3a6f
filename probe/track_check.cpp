// CheckTrack: status, walk, frame header, rate and length, each refusal told to the prompt.
#include "probe/track_check.h"

#include "platform/ports/files.h"
#include "res/texts.h"

namespace quilo {

namespace {

TrackVerdict CheckSteps(Files& files, const std::string& path, const TrackPrompt& prompt,
                        TrackFindings& found) {
  const auto status = files.GetStatus(path);
  if (!status) {
    prompt(text::kPlayFileNotFound);
    return TrackVerdict::kRefused;
  }
  ProbeResult& result = found.probe.emplace();
  result.dataSize = status->size;
  ProbeTrack(files, path, result, prompt);
  if (!FoundAudio(result.kind)) return TrackVerdict::kRefused;
  const auto read = ReadFrameHeader(files, path, result, status->size);
  if (!read) return TrackVerdict::kSilent;
  found.lead = read->lead;
  const MpegHeaderFields& header = found.header.emplace(DecodeFrameHeader(read->bytes()));
  found.rate = LookupBitrate(header);
  if (!IsPlayableHeader(header, found.rate)) {
    prompt(text::kNotLayer3File);
    return TrackVerdict::kRefused;
  }
  found.seconds = TrackSeconds(read->size, found.rate);
  return TrackVerdict::kPlayable;
}

}  // namespace

TrackVerdict CheckTrack(Files& files, const std::string& path, const TrackPrompt& prompt,
                        TrackFindings& found) {
  try {
    return CheckSteps(files, path, prompt, found);
  } catch (const FileStalled&) {
    // A file that does not answer is one that cannot be opened, whichever step it hung in.
    ProbeResult& result = found.probe.emplace();
    result.kind = PROBE_OPEN_FAILED;
    found.header.reset();
    prompt(text::kCannotOpenFile);
    return TrackVerdict::kRefused;
  }
}

}  // namespace quilo
