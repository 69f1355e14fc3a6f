// Frame-header decoding, the bit-rate lookup, the playable test and the length formula.
#include "probe/frame_header.h"

#include <limits>

namespace quilo {

MpegHeaderFields DecodeFrameHeader(const FrameHeaderBytes& bytes) {
  const auto [b0, b1, b2] = bytes;
  MpegHeaderFields header;
  header.sync = b0 * 16 + (b1 >> 4);
  header.versionBit = (b1 >> 3) & 1;
  header.layerField = (b1 >> 1) & 3;
  header.protectionBit = b1 & 1;
  header.bitrateIndex = b2 >> 4;
  return header;
}

std::int32_t LookupBitrate(const MpegHeaderFields& header) {
  const unsigned index = header.versionBit * 48u + header.layerField * 16u + header.bitrateIndex;
  return index < BitrateTable.size() ? BitrateTable[index] : 0;
}

bool IsPlayableHeader(const MpegHeaderFields& header, std::int32_t kbps) {
  return header.sync == 0xFFF && kbps != 0;
}

std::uint32_t TrackSeconds(std::uint64_t size, std::int32_t kbps) {
  const std::int32_t bytesPerSecond = (kbps * 1000) / 8;
  const std::uint64_t seconds = size / static_cast<std::uint64_t>(bytesPerSecond);
  return seconds > std::numeric_limits<std::uint32_t>::max()
             ? std::numeric_limits<std::uint32_t>::max()
             : static_cast<std::uint32_t>(seconds);
}

}  // namespace quilo
