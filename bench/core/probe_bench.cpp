// Benchmark: the probe of a bare and a wrapped track against the cost of two bare opens.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/posix/system_files.h"
#include "probe/track_probe.h"
#include "tests/riff_builder.h"

namespace quilo {
namespace {

// A bare and a wrapped track of the same frames, on the real file system.
class TrackFiles {
 public:
  TrackFiles() {
    std::string pattern = std::filesystem::temp_directory_path() / "quilo-bench-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    const std::string frames = test::FrameHeader() + std::string(48480, '\x55');
    Write("bare.mp3", frames);
    Write("wrapped.wav", test::Layer3Wave(frames));
  }
  ~TrackFiles() { std::filesystem::remove_all(dir_); }

  std::string Path(const char* name) const { return dir_ / name; }

 private:
  void Write(const char* name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  std::filesystem::path dir_;
};

const TrackFiles& Tracks() {
  static const TrackFiles tracks;
  return tracks;
}

// What the player's probe does with a file it accepts: open, walk the wrapper and close, then
// open again for the first frame header.
void BM_Probe(benchmark::State& state, const char* name, std::int32_t kind) {
  const std::string path = Tracks().Path(name);
  SystemFiles files;
  const std::uint64_t size = files.GetStatus(path)->size;
  for (auto _ : state) {
    ProbeResult result;
    result.dataSize = size;
    {
      const auto file = files.OpenRead(path);
      benchmark::DoNotOptimize(WalkTrack(*file, result));
    }
    const auto header = ReadFrameHeader(files, path, result, size);
    benchmark::DoNotOptimize(header);
    if (result.kind != kind || !header) state.SkipWithError("the probe did not accept the file");
  }
}

// The least any probe could cost: two opens of 36 bytes each.
void BM_Floor(benchmark::State& state, const char* name) {
  const std::string path = Tracks().Path(name);
  char buffer[36];
  for (auto _ : state) {
    for (int i = 0; i < 2; ++i) {
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      benchmark::DoNotOptimize(::read(fd, buffer, sizeof buffer));
      ::close(fd);
    }
    benchmark::ClobberMemory();
  }
}

BENCHMARK_CAPTURE(BM_Probe, bare, "bare.mp3", PROBE_RAW);
BENCHMARK_CAPTURE(BM_Floor, bare, "bare.mp3");
BENCHMARK_CAPTURE(BM_Probe, riff, "wrapped.wav", PROBE_RIFF);
BENCHMARK_CAPTURE(BM_Floor, riff, "wrapped.wav");

}  // namespace
}  // namespace quilo

BENCHMARK_MAIN();
