// The fuzz targets' shared player, scratch folder and probe agreement check.
#include "fuzz/fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "res/texts.h"
#include "tools/probe_report.h"

namespace quilo::fuzz {
namespace {

class Scratch {
 public:
  Scratch() {
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/quilo-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) Fail("cannot make a scratch folder in " + pattern);
    path_ = pattern;
  }
  ~Scratch() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1) {
    parts.push_back(text.substr(start, end - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The threads of this process now, as the system counts them.
int ThreadCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    ++count;
  return count;
}

}  // namespace

ThreadsEnded::ThreadsEnded() : threads_(ThreadCount()) {}

ThreadsEnded::~ThreadsEnded() {
  for (int tries = 0; tries < 20000 && ThreadCount() > threads_; ++tries) ::usleep(50);
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
}

const std::string& ScratchFolder() {
  static const Scratch scratch;
  return scratch.path();
}

std::string ReadFile(const std::string& path) {
  std::string bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) Fail("cannot read " + path);
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    bytes.append(buffer, n);
  std::fclose(file);
  return bytes;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
      std::fclose(file) != 0) {
    Fail("cannot write " + path);
  }
}

void CheckProbeAgreement(Files& player_files, Files& tool_files, const std::string& path) {
  Player player(&player_files);
  player.dlg.AppendEntry(path);
  player.sim.list.Select(0);
  player.dlg.OnPlay();
  const auto& boxes = player.sim.boxes.shown;
  const std::string time(player.sim.list.GetItemText(0, 1));
  const std::string rate(player.sim.list.GetItemText(0, 2));
  const auto& log = player.sim.device.log;
  const bool opened = std::find(log.begin(), log.end(), "open " + path) != log.end();

  const TrackReport report = ReportTrack(tool_files, path);
  const std::vector<std::string> fields = Split(report.line, '\t');
  const std::string seen = "player: " + std::to_string(boxes.size()) + " boxes" +
                           (boxes.empty() ? "" : " \"" + boxes.front().text + "\"") +
                           ", columns \"" + time + "\" \"" + rate +
                           "\"; quilo-probe: " + report.line;
  if (report.playable) {
    Expect(fields.size() >= 3 && boxes.empty() && opened && time == fields.back() &&
               rate == fields[fields.size() - 2],
           seen);
    return;
  }
  std::size_t outcome = 1;
  while (outcome < fields.size() && fields[outcome] != "refused" &&
         fields[outcome] != "file-error" && fields[outcome] != "silent") {
    ++outcome;
  }
  Expect(outcome + 1 < fields.size(), "no outcome: " + seen);
  Expect(time.empty() && rate.empty() && !opened, seen);
  if (fields[outcome] == "silent") {
    Expect(boxes.empty(), seen);
  } else if (fields[outcome] == "refused") {
    // A note of the tool's own (a leading ID3v2 tag) may follow the player's message.
    Expect(boxes.size() == 1 &&
               boxes.front().text == fields[outcome + 1] + text::kRemoveFromListSuffix,
           seen);
  } else {
    // The report's line break was written as a tab.
    std::string text = fields[outcome + 1];
    for (std::size_t i = outcome + 2; i < fields.size(); ++i) text += "\n" + fields[i];
    Expect(boxes.size() == 1 && boxes.front().text == text, seen);
  }
}

}  // namespace quilo::fuzz
