// Benchmark: filling a playlist through InsertUniqueEntry, with distinct and repeated paths.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>

#include "platform/sim/sim_platform.h"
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

void BM_InsertDistinct(benchmark::State& state) { InsertAll(state, true); }
void BM_InsertDuplicates(benchmark::State& state) { InsertAll(state, false); }

BENCHMARK(BM_InsertDistinct)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertDuplicates)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quilo

BENCHMARK_MAIN();
