// Fuzz target: the probe of a real file, as the player plays it and as quilo-probe reports it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/posix/system_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quilo;
  static const std::string path = fuzz::ScratchFolder() + "/track.mp3";
  fuzz::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  SystemFiles player_files;
  SystemFiles tool_files;
  fuzz::CheckProbeAgreement(player_files, tool_files, path);
  return 0;
}
