// The probe's record and kinds, the RIFF/WAVE walk and the frame-header read.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "probe/frame_header.h"

namespace quilo {

class BinaryFile;
class Files;

enum ProbeKind : std::int32_t {
  PROBE_RIFF = 0,         // a RIFF/WAVE wrapper was walked; the audio is its data chunk
  PROBE_RAW = 1,          // no wrapper: the whole file is MPEG audio from offset 0
  PROBE_BROKEN = 2,       // RIFF size, fact or data chunk not as expected
  PROBE_NOT_LAYER3 = 3,   // the WAVE format tag is not MPEG Layer-3
  PROBE_OPEN_FAILED = 9,  // the file cannot be opened
};

const char* ProbeKindName(ProbeKind kind);

// Whether the walk found MPEG audio to read a frame header from; the other kinds have prompted.
inline bool FoundAudio(ProbeKind kind) { return kind == PROBE_RIFF || kind == PROBE_RAW; }

struct ProbeResult {
  ProbeKind kind = PROBE_RAW;
  std::uint64_t dataSize = 0;    // in: the file's size; out for PROBE_RIFF: the data chunk's
  std::uint32_t dataOffset = 0;  // out: where the MPEG data starts (PROBE_RIFF, PROBE_RAW)
};

// Walks the RIFF/WAVE wrapper of an open file, if it has one, and fills result. Returns the
// message to offer the user for PROBE_BROKEN and PROBE_NOT_LAYER3, or nullptr. Reads 36 bytes
// in all; the contents of the format and fact chunks are skipped except the format tag's low
// byte. Bytes the file does not deliver read as zero. Throws FileError on a read error.
const char* WalkTrack(BinaryFile& file, ProbeResult& result);

// Shows a refusal's message to the user (the player's error prompt) or records it.
using TrackPrompt = std::function<void(const char* message)>;

// Opens path, walks it and closes it. The message of PROBE_OPEN_FAILED, PROBE_BROKEN and
// PROBE_NOT_LAYER3 goes to prompt, the walk's while the file is still open.
void ProbeTrack(Files& files, const std::string& path, ProbeResult& result,
                const TrackPrompt& prompt);

// The bytes read where the audio starts: the first frame header and as many after it as the
// header of an ID3v2 tag takes, so that quilo-probe can name a tag a bare file begins with
// without opening it again.
using LeadBytes = std::array<std::uint8_t, 10>;

struct FrameHeaderRead {
  LeadBytes lead{};        // zero past the end of the file
  std::uint64_t size = 0;  // the size the length is computed from

  FrameHeaderBytes bytes() const { return {lead[0], lead[1], lead[2]}; }
};

// Opens path again and reads the first frame header where the walk found the audio, with the
// bytes after it that the same read holds. Nothing when the file cannot be opened this time.
// Throws FileError on a read error.
std::optional<FrameHeaderRead> ReadFrameHeader(Files& files, const std::string& path,
                                               const ProbeResult& result, std::uint64_t file_size);

}  // namespace quilo
