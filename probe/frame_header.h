// The first frame header's fields, BitrateTable, and the length of a track.
#pragma once

#include <array>
#include <cstdint>

namespace quilo {

// The leading fields of an MPEG audio frame header (ISO/IEC 11172-3, 13818-3).
struct MpegHeaderFields {
  std::int32_t sync = 0;           // 12 bits: b0 * 16 + (b1 >> 4)
  std::uint8_t versionBit = 0;     // ID bit: 1 MPEG-1, 0 MPEG-2 low sampling rates
  std::uint8_t layerField = 0;     // 3 Layer I, 2 Layer II, 1 Layer III, 0 reserved
  std::uint8_t protectionBit = 0;  // not used by any decision
  std::uint8_t bitrateIndex = 0;   // 0 to 15
};

using FrameHeaderBytes = std::array<std::uint8_t, 3>;

// kbit/s by versionBit * 48 + layerField * 16 + bitrateIndex. The rows for layer field 0 repeat
// the Layer III rates and the rows for layer field 2 hold Layer I rates: the player has always
// read it this way, whatever layer a header names.
inline constexpr std::array<std::int32_t, 96> BitrateTable = {
    0, 8,  16, 24, 32,  40,  48,  56,  64,  80,  96,  112, 128, 144, 160, 0,
    0, 8,  16, 24, 32,  40,  48,  56,  64,  80,  96,  112, 128, 144, 160, 0,
    0, 32, 48, 56, 64,  80,  96,  112, 128, 144, 160, 176, 192, 224, 256, 0,
    0, 32, 40, 48, 56,  64,  80,  96,  112, 128, 160, 192, 224, 256, 320, 0,
    0, 32, 40, 48, 56,  64,  80,  96,  112, 128, 160, 192, 224, 256, 320, 0,
    0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0,
};

MpegHeaderFields DecodeFrameHeader(const FrameHeaderBytes& bytes);

// The table's rate for the header. An index past the table (version bit 1 with layer field 3)
// gives 0, which IsPlayableHeader refuses like any other unusable header.
std::int32_t LookupBitrate(const MpegHeaderFields& header);

bool IsPlayableHeader(const MpegHeaderFields& header, std::int32_t kbps);

// Length in whole seconds of size bytes at kbps (non-zero), truncating. The size is taken as
// unsigned, so a file of 2 GiB or more gets its true length; a length beyond the 32-bit count
// is held at its largest value.
std::uint32_t TrackSeconds(std::uint64_t size, std::int32_t kbps);

}  // namespace quilo
