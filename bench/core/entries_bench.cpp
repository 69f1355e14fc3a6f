// Benchmark: filling a playlist through InsertUniqueEntry, with distinct and repeated paths, and
// the memory floor of any hash set of the same size.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/sim/sim_platform.h"
#include "platform/store/huge_pages.h"
#include "ui/player_dlg.h"

namespace quilo {
namespace {

// 57 bytes, a typical path; the six digits number the track.
constexpr char kPath[] = "/home/user/Music/Artist Name/Album Title/track-000000.mp3";
constexpr std::size_t kDigits = sizeof kPath - 1 - 4 - 6;

void Number(std::string& path, std::int64_t n) {
  for (std::size_t i = kDigits + 6; i-- > kDigits; n /= 10)
    path[i] = static_cast<char>('0' + n % 10);
}

// Feeds the window's InsertUniqueEntry as the playlist reader does: one line buffer, refilled
// for every entry, appended at the end of an empty list. Building and tearing down the window
// is left out of the time.
void InsertAll(benchmark::State& state, bool distinct) {
  const std::int64_t count = state.range(0);
  std::string line = kPath;
  for (auto _ : state) {
    state.PauseTiming();
    auto sim = std::make_unique<sim::SimPlatform>();
    auto dlg = std::make_unique<CPlayerDlg>(sim->Ports());
    state.ResumeTiming();
    for (std::int64_t n = 0; n < count; ++n) {
      if (distinct) Number(line, n);
      benchmark::DoNotOptimize(dlg->InsertUniqueEntry(line, -1));
    }
    state.PauseTiming();
    if (sim->list.GetItemCount() != (distinct ? count : 1))
      state.SkipWithError("wrong entry count");
    dlg.reset();
    sim.reset();
    // Every round starts from a heap with nothing left over, as a fresh player does; otherwise
    // a round pays for, or profits from, the free lists of whichever size ran before it.
    malloc_trim(0);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

// The floor of distinct insertions into any hash set: each path hashed, one slot of a table as
// large as the player's index (16-byte slots, at most half used) read and written where the hash
// points, and the path's bytes appended to one buffer. Table and buffer are new memory each
// round, as the player's are. How this scales from 100,000 to 200,000 is the machine's: its
// caches, not the index, make it more than 2.0x.
void BM_TableFloor(benchmark::State& state) {
  struct Slot {
    std::uint64_t hash;
    const char* text;
  };
  const std::int64_t count = state.range(0);
  std::size_t size = 16;
  while (size < static_cast<std::size_t>(count) * 2) size *= 2;
  std::string line = kPath;
  for (auto _ : state) {
    std::vector<Slot, HugePageAllocator<Slot>> table(size);
    std::vector<char, HugePageAllocator<char>> texts;
    texts.reserve(static_cast<std::size_t>(count) * (line.size() + 4));
    for (std::int64_t n = 0; n < count; ++n) {
      Number(line, n);
      const std::uint64_t hash = std::hash<std::string_view>{}(line);
      std::size_t i = hash & (size - 1);
      while (table[i].text) i = (i + 1) & (size - 1);
      texts.insert(texts.end(), line.begin(), line.end());
      table[i] = {hash, texts.data()};
    }
    benchmark::DoNotOptimize(table.data());
    state.PauseTiming();
    table = {};
    texts = {};
    malloc_trim(0);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_InsertDistinct(benchmark::State& state) { InsertAll(state, true); }
void BM_InsertDuplicates(benchmark::State& state) { InsertAll(state, false); }

BENCHMARK(BM_InsertDistinct)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertDuplicates)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableFloor)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quilo

BENCHMARK_MAIN();
