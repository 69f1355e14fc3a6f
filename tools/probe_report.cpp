#include "tools/probe_report.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/base/file_error.h"
#include "platform/ports/files.h"
#include "playback/track_time.h"
#include "probe/frame_header.h"
#include "probe/track_probe.h"
#include "res/texts.h"

namespace quilo {
namespace {

// What the steps found so far; a step that throws leaves the earlier findings to report.
struct Findings {
  std::optional<ProbeResult> probe;  // dataSize: the size the length is computed from
  std::optional<MpegHeaderFields> header;
  std::int32_t rate = 0;
};

// The last field when the player would play the file, or the outcome and its text.
struct Ending {
  std::string_view outcome;  // empty: playable
  std::string text;
};

std::string HeaderText(const MpegHeaderFields& h) {
  char sync[8];
  std::snprintf(sync, sizeof sync, "0x%03X", static_cast<unsigned>(h.sync));
  return "sync=" + std::string(sync) + " version=" + std::to_string(h.versionBit) +
         " layer=" + std::to_string(h.layerField) +
         " protection=" + std::to_string(h.protectionBit) +
         " index=" + std::to_string(h.bitrateIndex);
}

// PlayEntry's steps, without the box, the list and the device.
Ending Probe(Files& files, const std::string& path, Findings& found) {
  const auto status = files.GetStatus(path);
  if (!status) return {"refused", text::kPlayFileNotFound};
  ProbeResult& result = found.probe.emplace();
  result.dataSize = status->size;
  const char* message = nullptr;
  if (const auto file = files.OpenRead(path)) {
    message = WalkTrack(*file, result);
  } else {
    result.dataOffset = 0;
    result.kind = PROBE_OPEN_FAILED;
    message = text::kCannotOpenFile;
  }
  if (result.kind >= PROBE_BROKEN) return {"refused", message};
  const auto read = ReadFrameHeader(files, path, result, status->size);
  if (!read) {
    return {"silent",
            "cannot open the file again to read its frame header; the player shows "
            "nothing and does not play it"};
  }
  result.dataSize = read->size;
  const MpegHeaderFields& header = found.header.emplace(DecodeFrameHeader(read->bytes));
  found.rate = LookupBitrate(header);
  if (!IsPlayableHeader(header, found.rate)) return {"refused", text::kNotLayer3File};
  return {{}, FormatHms(TrackSeconds(read->size, found.rate))};
}

}  // namespace

TrackReport ReportTrack(Files& files, const std::string& path) {
  Findings found;
  Ending ending;
  try {
    ending = Probe(files, path, found);
  } catch (const FileError& error) {
    ending = {"file-error", FileErrorReport(error)};
    // One line per file: the report's line break becomes a field break.
    for (char& c : ending.text) {
      if (c == '\n') c = '\t';
    }
  }

  std::string line = path;
  const auto field = [&line](std::string_view text) {
    line += '\t';
    line += text;
  };
  if (const auto& p = found.probe) {
    field(ProbeKindName(p->kind));
    field("offset=" + std::to_string(p->dataOffset));
    field("size=" + std::to_string(p->dataSize));
  }
  if (found.header) {
    field(HeaderText(*found.header));
    field(FormatBitRate(found.rate));
  }
  if (!ending.outcome.empty()) field(ending.outcome);
  field(ending.text);
  return {std::move(line), ending.outcome.empty()};
}

}  // namespace quilo
