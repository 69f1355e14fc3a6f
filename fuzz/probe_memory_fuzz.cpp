// Fuzz target: the probe of a file in memory that may state any size, fail a read at any offset,
// open only so often, or be a folder; the player and quilo-probe must agree on it.
//
// Input: a 13-byte header (zero-filled when short), then the file's bytes. Header byte 0 holds
// flags: 1 the stated size is bytes 1-8 (little-endian), 2 a read touching the offset in bytes
// 9-12 fails, 4 and 8 limit the opens (to 1, 2 or, with both, 0), 16 the path is a folder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_support.h"

namespace {

constexpr std::size_t kHeader = 13;

std::uint64_t Little(const std::uint8_t* bytes, int count) {
  std::uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quilo;
  std::uint8_t header[kHeader] = {};
  std::memcpy(header, data, std::min(size, kHeader));
  const std::size_t start = std::min(size, kHeader);
  const std::string path = "/music/track.mp3";

  const auto make = [&](sim::SimFiles& files) {
    if (header[0] & 16) {
      files.folders.insert(path);
      return;
    }
    sim::SimFiles::File& file =
        files.Add(path, std::string(reinterpret_cast<const char*>(data) + start, size - start));
    if (header[0] & 1) file.reportedSize = Little(header + 1, 8);
    if (header[0] & 2) file.failReadAt = Little(header + 9, 4);
    static constexpr int kOpens[] = {-1, 1, 2, 0};
    file.opensLeft = kOpens[(header[0] >> 2) & 3];
  };
  sim::SimFiles player_files;
  sim::SimFiles tool_files;
  make(player_files);
  make(tool_files);
  fuzz::CheckProbeAgreement(player_files, tool_files, path);
  return 0;
}
