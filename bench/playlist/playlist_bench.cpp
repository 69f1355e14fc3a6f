// Playlist files, each next to its floor measured in the same run:
//   Open (replace) of 100,000 lines against reading the file line by line into a vector,
//   Save of 1,000,000 entries (60 MB) against writing the same bytes durably: 1 MiB blocks to a
//   new file, fsync, rename over the old one, fsync of the folder,
//   Open and append (half the lines already present) at two sizes, to show it stays linear.
// Run: bench/playlist/run (prints the paired ratios), or build/bench/playlist/quilo_playlist_bench.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "adapters/sim/sim_platform.h"
#include "ui/player_dlg.h"

namespace quilo {
namespace {

std::string PathOf(int i) {
  return "/home/user/Music/Artist Name/Album Title/track-" + std::to_string(1000000 + i) + ".mp3";
}

// A playlist file of paths first .. first + count - 1, made once per size.
std::string Playlist(int first, int count) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("quilo-bench-" + std::to_string(first) + "-" + std::to_string(count) + ".txt");
  if (!std::filesystem::exists(path)) {
    std::ofstream out(path, std::ios::binary);
    for (int i = first; i < first + count; ++i) out << PathOf(i) << "\r\n";
  }
  return path.string();
}

// Every round starts from a trimmed heap, so no round pays for, or profits from, memory that
// an earlier one left faulted in: a fresh player and a fresh reader start like that too.
void FreshHeap(benchmark::State& state) {
  state.PauseTiming();
  malloc_trim(0);
  state.ResumeTiming();
}

struct Player {
  sim::SimPlatform sim;
  CPlayerDlg dlg{sim.Ports()};

  void Open(const std::string& path, bool replace) {
    sim.fileDialogs.Choose(path);
    replace ? dlg.OnListOpen() : dlg.OnListOpenAdd();
  }
};

void BM_ReadLinesIntoVector(benchmark::State& state) {
  const std::string path = Playlist(0, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    FreshHeap(state);
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
    }
    benchmark::DoNotOptimize(lines.data());
  }
}

void BM_OpenReplace(benchmark::State& state) {
  const std::string path = Playlist(0, static_cast<int>(state.range(0)));
  Player player;
  for (auto _ : state) {
    FreshHeap(state);
    player.Open(path, true);
  }
  state.counters["entries"] = player.sim.list.GetItemCount();
}

void BM_OpenAppendHalfKnown(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string known = Playlist(0, n);
  const std::string appended = Playlist(n / 2, n);
  for (auto _ : state) {
    state.PauseTiming();
    auto player = std::make_unique<Player>();
    player->Open(known, true);
    state.ResumeTiming();
    player->Open(appended, false);
    benchmark::DoNotOptimize(player->sim.list.GetItemCount());
    state.PauseTiming();
    player.reset();
    state.ResumeTiming();
    FreshHeap(state);
  }
}

// The least a durable save of the same bytes costs: the bytes ready in memory, written in
// 1 MiB blocks to a new file in the folder, synced, renamed over the old file, the folder synced.
void BM_SaveFloor(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string bytes;
  for (int i = 0; i < n; ++i) bytes += PathOf(i) + "\r\n";
  const auto folder = std::filesystem::temp_directory_path();
  const std::string target = (folder / "quilo-bench-floor.txt").string();
  const std::string temp = (folder / ".quilo-bench-floor.txt").string();
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const auto save = [&] {
    constexpr std::size_t kBlock = 1 << 20;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool done = fd >= 0;
    for (std::size_t at = 0; done && at < bytes.size(); at += kBlock) {
      const std::size_t size = std::min(kBlock, bytes.size() - at);
      done = ::write(fd, bytes.data() + at, size) == static_cast<ssize_t>(size);
    }
    done = done && ::fsync(fd) == 0 && ::close(fd) == 0 &&
           std::rename(temp.c_str(), target.c_str()) == 0 && ::fsync(dir) == 0;
    if (!done) state.SkipWithError("the floor's save failed");
  };
  save();  // the old file that every timed save replaces, as the player's does
  for (auto _ : state) {
    FreshHeap(state);
    save();
  }
  ::close(dir);
}

void BM_Save(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Player player;
  for (int i = 0; i < n; ++i) player.dlg.AppendEntry(PathOf(i));
  player.dlg.m_listName = "quilo-bench-save.txt";
  player.dlg.m_listPath =
      (std::filesystem::temp_directory_path() / "quilo-bench-save.txt").string();
  player.dlg.OnListSave();
  for (auto _ : state) {
    FreshHeap(state);
    player.dlg.OnListSave();
  }
  if (!player.sim.boxes.shown.empty()) state.SkipWithError("the save failed");
}

BENCHMARK(BM_ReadLinesIntoVector)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenReplace)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFloor)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAppendHalfKnown)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quilo

BENCHMARK_MAIN();
