// quilo-probe's line for a file: what the probe steps found, the outcome, and its escapes.
#include "tools/probe_report.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/base/file_error.h"
#include "platform/ports/files.h"
#include "playback/track_time.h"
#include "probe/track_check.h"
#include "res/probe_tool_texts.h"

namespace quilo {
namespace {

// The last fields when the player would play the file, or the outcome and its text.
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

// The size of the ID3v2 tag whose header is the first ten bytes of a file, header and footer
// included, and its major version; nothing when they are no such tag's header.
struct Id3Tag {
  unsigned version;
  std::uint64_t size;
};

std::optional<Id3Tag> LeadingId3Tag(const LeadBytes& b) {
  if (b[0] != 'I' || b[1] != 'D' || b[2] != '3' || b[3] == 0xFF || b[4] == 0xFF) {
    return std::nullopt;
  }
  std::uint64_t size = 0;
  for (std::size_t i = 6; i < 10; ++i) {
    if (b[i] & 0x80) return std::nullopt;  // the size is four 7-bit groups
    size = size << 7 | b[i];
  }
  const bool footer = (b[5] & 0x10) != 0;
  return Id3Tag{b[3], 10 + size + (footer ? 10 : 0)};
}

// A refused bare file that starts with an ID3v2 tag: what the player does not say. The header
// read of the check read the file's first bytes already; a file shorter than a tag's header
// holds none.
std::string Id3Note(const TrackFindings& found) {
  if (found.probe->dataSize < std::tuple_size_v<LeadBytes>) return {};
  const auto tag = LeadingId3Tag(found.lead);
  if (!tag) return {};
  return tool_text::kId3TagStart + std::to_string(tag->version) + tool_text::kId3TagSize +
         std::to_string(tag->size) + tool_text::kId3TagEnd;
}

Ending Check(Files& files, const std::string& path, TrackFindings& found) {
  std::string message;
  switch (CheckTrack(
      files, path, [&message](const char* m) { message = m; }, found)) {
    case TrackVerdict::kPlayable:
      return {{}, FormatHms(found.seconds)};
    case TrackVerdict::kSilent:
      return {"silent", tool_text::kSilent};
    case TrackVerdict::kRefused:
      break;
  }
  if (found.header && found.probe->kind == PROBE_RAW) {
    if (const std::string note = Id3Note(found); !note.empty()) message += '\t' + note;
  }
  return {"refused", message};
}

}  // namespace

std::string EscapeControlBytes(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\r':
        escaped += "\\r";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02X", byte);
          escaped += hex;
        } else {
          escaped += c;
        }
    }
  }
  return escaped;
}

TrackReport ReportTrack(Files& files, const std::string& path) {
  TrackFindings found;
  Ending ending;
  try {
    ending = Check(files, path, found);
  } catch (const FileError& error) {
    ending = {"file-error",
              FileErrorReport(FileError(EscapeControlBytes(error.path()), error.cause()))};
    // One line per file: the report's line break becomes a field break.
    for (char& c : ending.text) {
      if (c == '\n') c = '\t';
    }
  }

  std::string line = EscapeControlBytes(path);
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
