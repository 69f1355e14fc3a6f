// The list commands of the real window on long lists: the player's CPlayerDlg on the Qt desktop
// ports, with scripted file dialogs and boxes and a silent device, run through each command a
// user would give, each timed up to the list's next paint. bench/qt/lists runs it and prints the
// table.
//
//   quilo_list_commands_bench --entries N [--rounds R]     the commands, R rounds
//   quilo_list_commands_bench --entries N --memory         bytes per entry of one Open
//   quilo_list_commands_bench --entries N --memory-floor   the same for the floor's vector
//   quilo_list_commands_bench --long-line MIB [--rounds R] Open of a list with one long line
//
// Every line printed is "name=value ..." for one round; times in ms, memory in bytes per entry.
// A command's stall is the longest the window's event loop went without running a timer while
// the command ran, up to the paint: how long the window left the desktop unanswered.
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "adapters/qt/desktop.h"
#include "adapters/qt/look.h"
#include "adapters/qt/wait_loop.h"
#include "adapters/sim/sim_platform.h"
#include "platform/base/dispatch.h"
#include "platform/ports/message_box.h"
#include "platform/posix/system_clock.h"
#include "platform/posix/system_files.h"
#include "platform/posix/text_files.h"
#include "res/ids.h"
#include "tests/riff_builder.h"
#include "ui/player_dlg.h"

namespace {

namespace fs = std::filesystem;

long RssKib() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Notes that the list received a paint event; it is handled inside the processEvents call that
// delivered it, so when that call returns the painting is done.
class PaintWatch final : public QObject {
 public:
  bool painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

// "/home/user/Music/Artist Name/Album Title/track-0000123.mp3": 58 bytes for every n below 10^7.
std::string PathFor(int n) {
  char path[96];
  std::snprintf(path, sizeof path, "/home/user/Music/Artist Name/Album Title/track-%07d.mp3", n);
  return path;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// What the floor does with a playlist: read the file and split its lines into strings.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

class Bench {
 public:
  explicit Bench(const fs::path& dir)
      : dir_(dir),
        dlg_({desktop_.window(), desktop_.list(), desktop_.menuBar(), boxes_, fileDialogs_,
              desktop_.dialogs(), clock_, desktop_.tray(), device_, files_, textFiles_, waiter_,
              nowPlaying_, (dir / "quilo").string(), dir.string()}),
        view_(desktop_.mainWindow().list()) {
    view_.viewport()->installEventFilter(&watch_);
  }

  // Runs the window and, once it is shown, body; then ends the run.
  void Run(const std::function<void(Bench&)>& body) {
    // Keeps a wait for more events from sleeping past its deadline when none comes.
    QTimer tick;
    tick.start(2);
    QTimer::singleShot(0, [this, &body] {
      Settle();
      body(*this);
      desktop_.window().EndDialog(0);
    });
    desktop_.Run(dlg_);
  }

  // Runs one step and times it: the call itself, and up to the list's next paint (-1 if none
  // came within 20 s); and the step's stall.
  struct Timing {
    double ms;
    double paintMs;
    double stallMs;
  };
  Timing Time(const std::function<void()>& step, bool repaints = true) {
    watch_.painted = false;
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer sinceTick;
    sinceTick.start();
    double stall = 0;
    const auto tick = [&] {
      stall = std::max(stall, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
      sinceTick.restart();
    };
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, tick);
    ticks.start(1);
    step();
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    while (repaints && !watch_.painted && clock.elapsed() < 20000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    tick();
    const double paintMs = !repaints        ? ms
                           : watch_.painted ? static_cast<double>(clock.nsecsElapsed()) / 1e6
                                            : -1;
    return {ms, paintMs, stall};
  }

  // Lets the window finish whatever it has queued.
  void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  Timing Open(const std::string& path) {
    if (dlg_.m_modified) boxes_.Reply(quilo::IDNO);  // the list's changes are not saved
    fileDialogs_.Choose(path);
    // Through the boundary that reports a file error, as the window delivers the command.
    return Time([this] { quilo::Deliver(boxes_, [this] { dlg_.OnListOpen(); }); });
  }
  Timing OpenAdd(const std::string& path) {
    fileDialogs_.Choose(path);
    return Time([this] { dlg_.OnListOpenAdd(); });
  }
  Timing Add(const std::string& path) {
    fileDialogs_.Choose(path);
    return Time([this] { dlg_.OnAddFile(); });
  }
  // Save as, to a file of its own: the list's file stays as the next round reads it.
  Timing SaveAs(const std::string& path) {
    fileDialogs_.Choose(path);
    return Time([this] { dlg_.OnListSaveAs(); }, false);
  }
  Timing DeleteAll() {
    boxes_.Reply(quilo::IDYES);
    return Time([this] { dlg_.OnDeleteAll(); });
  }
  Timing Delete(int row) {
    Select(row);
    return Time([this] { dlg_.OnDelete(); });
  }
  Timing Key(Qt::Key key) {
    return Time([this, key] {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
      QCoreApplication::sendEvent(&view_, &press);
      QCoreApplication::sendEvent(&view_, &release);
    });
  }
  // The progress timer's tick of a running track: the caption and the tooltip.
  Timing Tick() {
    return Time([this] { dlg_.OnTimer(quilo::TIMER_PROGRESS); }, false);
  }
  void Select(int row) { dlg_.SetEntrySelected(row, true); }

  int Count() { return desktop_.mainWindow().list().GetItemCount(); }
  int Current() const { return dlg_.m_current; }

 private:
  fs::path dir_;
  quilo::qt::QtDesktop desktop_;
  quilo::sim::SimFileDialogs fileDialogs_;
  quilo::sim::SimBoxes boxes_;
  quilo::sim::SimClock deviceClock_;
  quilo::sim::SimDevice device_{deviceClock_};
  quilo::sim::SimNowPlaying nowPlaying_;
  quilo::SystemClock clock_;
  quilo::SystemFiles files_;
  quilo::SystemTextFiles textFiles_;
  quilo::qt::WaitLoop waiter_{desktop_.mainWindow()};
  quilo::CPlayerDlg dlg_;
  quilo::qt::ListView& view_;
  PaintWatch watch_;
};

bool Check(bool ok, const char* what) {
  if (!ok) std::fprintf(stderr, "list_commands_bench: %s\n", what);
  return ok;
}

// One round of every command on a list of n entries read from list, with the floor's reading of
// the same file between them.
bool Commands(Bench& bench, const fs::path& dir, const std::string& list, int n, int round) {
  double floorMs = 0;
  {
    QElapsedTimer clock;
    clock.start();
    const auto lines = ReadLines(list);
    floorMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (!Check(static_cast<int>(lines.size()) == n, "the floor read a wrong count")) return false;
  }
  malloc_trim(0);

  const auto open = bench.Open(list);
  if (!Check(bench.Count() == n, "Open read a wrong count")) return false;
  const auto end = bench.Key(Qt::Key_End);
  const auto pageUp = bench.Key(Qt::Key_PageUp);
  const auto home = bench.Key(Qt::Key_Home);

  // The first duplicate test builds the index; the next ones use it.
  const std::string track = (dir / "track.mp3").string();
  const auto add = bench.Add(track);
  const auto addAgain = bench.Add(PathFor(n + round));
  if (!Check(bench.Count() == n + 2, "Add did not add")) return false;
  bench.Select(0);  // the track, added above the selected first entry
  const auto play = bench.Key(Qt::Key_Return);
  if (!Check(bench.Current() == 1, "Return did not play the track")) return false;
  const auto tick = bench.Tick();
  const auto dup = bench.OpenAdd(list);
  if (!Check(bench.Count() == n + 2, "Open and append added a known line")) return false;
  const auto del = bench.Delete(n / 2);
  const auto save = bench.SaveAs((dir / "saved.txt").string());
  const auto clear = bench.DeleteAll();
  if (!Check(bench.Count() == 0, "Delete all left entries")) return false;

  std::printf(
      "entries=%d round=%d floor_ms=%.2f open_ms=%.2f open_paint_ms=%.2f end_paint_ms=%.2f "
      "pageup_paint_ms=%.2f home_paint_ms=%.2f add_ms=%.2f add_paint_ms=%.2f add_again_ms=%.2f "
      "return_paint_ms=%.2f tick_ms=%.3f dup_ms=%.2f delete_paint_ms=%.2f save_ms=%.2f "
      "delete_all_ms=%.2f delete_all_paint_ms=%.2f open_stall_ms=%.2f dup_stall_ms=%.2f "
      "save_stall_ms=%.2f\n",
      n, round, floorMs, open.ms, open.paintMs, end.paintMs, pageUp.paintMs, home.paintMs, add.ms,
      add.paintMs, addAgain.ms, play.paintMs, tick.ms, dup.ms, del.paintMs, save.ms, clear.ms,
      clear.paintMs, open.stallMs, dup.stallMs, save.stallMs);
  std::fflush(stdout);
  return true;
}

fs::path MakeDir() {
  std::string pattern = (fs::temp_directory_path() / "quilo-lists-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) std::abort();
  return pattern;
}

std::string MakeList(const fs::path& dir, int n) {
  const fs::path path = dir / ("list-" + std::to_string(n) + ".txt");
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(n) * 60);
  for (int i = 0; i < n; ++i) bytes += PathFor(i) + "\r\n";
  WriteFile(path, bytes);
  return path.string();
}

}  // namespace

int main(int argc, char** argv) {
  int entries = 0;
  int rounds = 3;
  int longMib = 0;
  bool memory = false;
  bool memoryFloor = false;
  for (int arg = 1; arg < argc; ++arg) {
    const auto is = [&](const char* name) { return std::strcmp(argv[arg], name) == 0; };
    if (is("--entries") && arg + 1 < argc) {
      entries = std::atoi(argv[++arg]);
    } else if (is("--rounds") && arg + 1 < argc) {
      rounds = std::atoi(argv[++arg]);
    } else if (is("--long-line") && arg + 1 < argc) {
      longMib = std::atoi(argv[++arg]);
    } else if (is("--memory")) {
      memory = true;
    } else if (is("--memory-floor")) {
      memoryFloor = true;
    } else {
      std::fprintf(stderr, "usage: see the head of list_commands_bench.cpp\n");
      return 2;
    }
  }
  if (entries <= 0 && longMib <= 0) return 2;

  const fs::path dir = MakeDir();
  const std::string list = entries > 0 ? MakeList(dir, entries) : std::string();
  // A track the silent device plays: one frame header and the rest of a second.
  WriteFile(dir / "track.mp3", quilo::test::FrameHeader() + std::string(16000, '\x55'));

  if (memoryFloor) {
    const long before = RssKib();
    const auto lines = ReadLines(list);
    const long after = RssKib();
    std::printf("entries=%zu floor_bytes_per_entry=%.1f\n", lines.size(),
                static_cast<double>(after - before) * 1024 / static_cast<double>(lines.size()));
    fs::remove_all(dir);
    return 0;
  }

  QApplication app(argc, argv);
  quilo::qt::ApplyDesktopLook(app);
  bool ok = true;
  {
    Bench bench(dir);
    bench.Run([&](Bench& b) {
      if (memory) {
        const long before = RssKib();
        const auto open = b.Open(list);
        b.Settle();
        const long after = RssKib();
        ok = Check(b.Count() == entries, "Open read a wrong count");
        std::printf("entries=%d open_paint_ms=%.2f bytes_per_entry=%.1f\n", entries, open.paintMs,
                    static_cast<double>(after - before) * 1024 / entries);
      } else if (longMib > 0) {
        // One line of that many MiB between two short ones.
        const std::string path = (dir / "long.txt").string();
        WriteFile(path, "/a.mp3\r\n" + std::string(static_cast<std::size_t>(longMib) << 20, 'x') +
                            ".mp3\r\n/b.mp3\r\n");
        for (int round = 1; round <= rounds && ok; ++round) {
          QElapsedTimer clock;
          clock.start();
          const auto lines = ReadLines(path);
          const double floorMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
          // The long line ends the read: the line before it is listed, and the box told.
          const auto open = b.Open(path);
          const auto end = b.Key(Qt::Key_End);
          ok = Check(b.Count() == 1 && lines.size() == 3, "the long list read wrong");
          std::printf(
              "long_mib=%d round=%d floor_ms=%.2f open_ms=%.2f open_paint_ms=%.2f "
              "end_paint_ms=%.2f\n",
              longMib, round, floorMs, open.ms, open.paintMs, end.paintMs);
          std::fflush(stdout);
        }
      } else {
        for (int round = 1; round <= rounds && ok; ++round) {
          ok = Commands(b, dir, list, entries, round);
        }
      }
    });
  }
  fs::remove_all(dir);
  return ok ? 0 : 1;
}
