// The RIFF/WAVE walk, ProbeTrack and the second open for the first frame header.
#include "probe/track_probe.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/ports/files.h"
#include "res/texts.h"

namespace quilo {
namespace {

// One short read into a zero-filled buffer; dataOffset counts what was asked for.
template <std::size_t N>
std::array<std::uint8_t, N> ReadBytes(BinaryFile& file, ProbeResult& result) {
  std::array<std::uint8_t, N> bytes{};
  file.Read(bytes.data(), N);
  result.dataOffset += N;
  return bytes;
}

std::uint32_t ReadSize(BinaryFile& file, ProbeResult& result) {
  const auto b = ReadBytes<4>(file, result);
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

bool Equals(const std::array<std::uint8_t, 4>& bytes, const char (&id)[5]) {
  return std::memcmp(bytes.data(), id, 4) == 0;
}

// Skips a chunk's contents without reading them: sizes come from the file and are never
// trusted with an allocation.
void SkipChunk(BinaryFile& file, ProbeResult& result, std::uint32_t size) {
  file.Skip(size);
  result.dataOffset += size;
}

}  // namespace

const char* ProbeKindName(ProbeKind kind) {
  switch (kind) {
    case PROBE_RIFF:
      return "PROBE_RIFF";
    case PROBE_RAW:
      return "PROBE_RAW";
    case PROBE_BROKEN:
      return "PROBE_BROKEN";
    case PROBE_NOT_LAYER3:
      return "PROBE_NOT_LAYER3";
    case PROBE_OPEN_FAILED:
      return "PROBE_OPEN_FAILED";
  }
  return "PROBE_UNKNOWN";
}

const char* WalkTrack(BinaryFile& file, ProbeResult& result) {
  result.dataOffset = 0;
  const auto riff = ReadBytes<4>(file, result);
  const std::uint32_t riffSize = ReadSize(file, result);
  const auto form = ReadBytes<8>(file, result);
  if (!Equals(riff, "RIFF") || std::memcmp(form.data(), "WAVEfmt ", 8) != 0) {
    result.dataOffset = 0;
    result.kind = PROBE_RAW;
    return nullptr;
  }
  if (static_cast<std::uint32_t>(riffSize + 8) != result.dataSize) {
    result.dataOffset = 0;
    result.kind = PROBE_BROKEN;
    return text::kBadFileSize;
  }
  const std::uint32_t formatSize = ReadSize(file, result);
  // A format chunk without contents has no tag to accept.
  bool isLayer3 = false;
  if (formatSize > 0) {
    isLayer3 = ReadBytes<1>(file, result)[0] == 0x55;
    SkipChunk(file, result, formatSize - 1);
  }
  if (!isLayer3) {
    result.dataOffset = 0;
    result.kind = PROBE_NOT_LAYER3;
    return text::kNotLayer3Format;
  }
  if (!Equals(ReadBytes<4>(file, result), "fact")) {
    result.kind = PROBE_BROKEN;
    return text::kBrokenFact;
  }
  SkipChunk(file, result, ReadSize(file, result));
  if (!Equals(ReadBytes<4>(file, result), "data")) {
    result.dataOffset = 0;
    result.kind = PROBE_BROKEN;
    return text::kBrokenData;
  }
  result.dataSize = ReadSize(file, result);
  result.kind = PROBE_RIFF;
  return nullptr;
}

void ProbeTrack(Files& files, const std::string& path, ProbeResult& result,
                const TrackPrompt& prompt) {
  const auto file = files.OpenRead(path);
  if (!file) {
    prompt(text::kCannotOpenFile);
    result.dataOffset = 0;
    result.kind = PROBE_OPEN_FAILED;
    return;
  }
  if (const char* message = WalkTrack(*file, result)) prompt(message);
}

std::optional<FrameHeaderRead> ReadFrameHeader(Files& files, const std::string& path,
                                               const ProbeResult& result, std::uint64_t file_size) {
  const auto file = files.OpenRead(path);
  if (!file) return std::nullopt;
  FrameHeaderRead read;
  read.size = file_size;
  if (result.kind == PROBE_RIFF) {
    file->SeekTo(result.dataOffset);
    read.size = result.dataSize;
  }
  file->Read(read.lead.data(), read.lead.size());
  return read;
}

}  // namespace quilo
