// Builders of the bytes of frame headers and RIFF/WAVE files for the probe's tests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quilo::test {

inline std::string Le32(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}

struct Chunk {
  std::string id;
  std::string contents;
  std::int64_t declaredSize = -1;  // the size field written, when it should lie
};

// "RIFF" <size> "WAVE" followed by the chunks; the RIFF size matches unless given.
inline std::string Riff(const std::vector<Chunk>& chunks, std::int64_t riffSizeDelta = 0) {
  std::string body = "WAVE";
  for (const Chunk& c : chunks) {
    const auto size = c.declaredSize >= 0 ? static_cast<std::uint32_t>(c.declaredSize)
                                          : static_cast<std::uint32_t>(c.contents.size());
    body += c.id + Le32(size) + c.contents;
  }
  return "RIFF" + Le32(static_cast<std::uint32_t>(body.size() + riffSizeDelta)) + body;
}

// WAVEFORMATEX for MPEG Layer-3 (tag 0x55, cbSize 12 and the MPEGLAYER3WAVEFORMAT fields).
inline std::string Layer3Format() {
  return std::string("\x55\x00\x02\x00", 4) + Le32(44100) + Le32(16000) +
         std::string("\x01\x00\x00\x00\x0c\x00", 6) +
         std::string("\x01\x00\x02\x00\x00\x00\xa1\x01\x01\x00\x71\x05", 12);
}

// Two bytes of the header of an MPEG-1 Layer III frame, then the bit-rate byte.
inline std::string FrameHeader(std::uint8_t b2 = 0x90) {
  return std::string("\xFF\xFB", 2) + static_cast<char>(b2) + std::string("\x00", 1);
}

// The pieces the probe's tests build their files from: a run of 128 kbit/s frames, the chunks of
// a Layer III wave around it, and a chunk that belongs in none of its places.
inline const std::string kFrames = FrameHeader() + std::string(413, '\x55');
inline const Chunk kFmt{"fmt ", Layer3Format()};
inline const Chunk kFact{"fact", Le32(1152)};
inline const Chunk kData{"data", kFrames};
inline const Chunk kList{"LIST", "INFOxxxx"};

inline std::string Layer3Wave(const std::string& frames) {
  return Riff({kFmt, kFact, {"data", frames}});
}

}  // namespace quilo::test
