// What the fuzz targets share: a player window on the scripted platform, a scratch folder,
// file helpers, and the check that the player and quilo-probe agree on a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/sim/sim_platform.h"
#include "ui/player_dlg.h"

namespace quilo::fuzz {

// Ends the run with what went wrong; libFuzzer keeps the input that led here.
[[noreturn]] void Fail(const std::string& what);

inline void Expect(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}

// A folder of this process for the files a target reads and writes, in memory where the system
// offers it: every save syncs its file and its folder.
const std::string& ScratchFolder();

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, std::string_view bytes);

// Holds its owner's end until the threads that the process gained since it was made have ended
// (a second at most): a player's worker threads are left to end on their own, and an input whose
// allocations were not all freed by its end costs libFuzzer a scan of the whole heap for leaks.
class ThreadsEnded {
 public:
  ThreadsEnded();
  ~ThreadsEnded();
  ThreadsEnded(const ThreadsEnded&) = delete;
  ThreadsEnded& operator=(const ThreadsEnded&) = delete;

 private:
  int threads_;
};

// A player window on the scripted platform, reading audio files through files (by default the
// platform's own in-memory files).
struct Player {
  explicit Player(Files* files = nullptr)
      : dlg({sim.window, sim.list, sim.menuBar, sim.boxes, sim.fileDialogs, sim.dialogs, sim.clock,
             sim.tray, sim.device, files ? *files : sim.files, sim.textFiles, sim.waiter,
             sim.nowPlaying, ScratchFolder() + "/quilo", ""}) {}

  ThreadsEnded threads;  // first, so that it ends last
  sim::SimPlatform sim;
  CPlayerDlg dlg;
};

// Plays path in a player reading through player_files, reports it with quilo-probe's report
// reading through tool_files (a second copy of the same files: opening may change their
// state), and fails unless both tell the same: the same columns and device request for a file
// that plays, the same box for one that does not, nothing at all for one that is passed over.
void CheckProbeAgreement(Files& player_files, Files& tool_files, const std::string& path);

}  // namespace quilo::fuzz
