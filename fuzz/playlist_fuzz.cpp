// Fuzz target: playlist files read in both modes and written, against a model of the format:
// a line ends at LF, a CR just before that LF belongs to the line end, and a last line needs no
// line end; a line holding a NUL byte or longer than the reader's limit ends the read with a file
// error, the lines before it read; saving writes every entry followed by CR LF.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/base/file_error.h"
#include "platform/base/line_reader.h"

namespace {

using Lines = std::vector<std::string>;

struct ModelRead {
  Lines lines;
  bool refused = false;  // a line no path can be ended the read
};

ModelRead ModelLines(std::string_view bytes) {
  ModelRead read;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    if (line.find('\0') != std::string_view::npos ||
        line.size() > quilo::LineReader::kLongestLine) {
      read.refused = true;
      break;
    }
    read.lines.emplace_back(line);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  return read;
}

// Reads in as the player does; whether a file error ended the read.
bool Refused(quilo::CPlayerDlg& dlg, const std::string& in, bool raw, int* added = nullptr) {
  try {
    const int result = dlg.ReadListFile(in, raw);
    if (added) *added = result;
    return false;
  } catch (const quilo::FileError&) {
    return true;
  }
}

// What appending adds to an empty list: each non-empty line not seen before.
Lines ModelAppended(const Lines& lines) {
  Lines added;
  std::set<std::string> seen;
  for (const std::string& line : lines) {
    if (!line.empty() && seen.insert(line).second) added.push_back(line);
  }
  return added;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quilo;
  using fuzz::Expect;
  static const std::string in = fuzz::ScratchFolder() + "/in.txt";
  static const std::string out = fuzz::ScratchFolder() + "/out.txt";
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::WriteFile(in, bytes);
  const ModelRead model = ModelLines(bytes);
  const Lines& lines = model.lines;

  fuzz::Player replaced;
  Expect(Refused(replaced.dlg, in, true) == model.refused, "Open refused another file");
  Expect(replaced.sim.list.Paths() == lines, "Open read other lines than the model's");

  fuzz::Player appended;
  const Lines added = ModelAppended(lines);
  int result = 0;
  Expect(Refused(appended.dlg, in, false, &result) == model.refused,
         "Open and append refused another file");
  Expect(model.refused || result == (added.empty() ? 0 : 1),
         "Open and append misreported whether it added a line");
  Expect(appended.sim.list.Paths() == added, "Open and append added other lines than the model's");

  // The entries just read, saved and read again.
  replaced.dlg.m_listPath = out;
  replaced.dlg.m_listName = "out.txt";
  replaced.dlg.m_modified = 1;
  replaced.dlg.WriteListFile();
  std::string written;
  for (const std::string& line : lines) written += line + "\r\n";
  Expect(fuzz::ReadFile(out) == written, "Save wrote other bytes than every entry and CR LF");
  Expect(replaced.dlg.m_modified == 0, "Save left the list modified");
  fuzz::Player reread;
  reread.dlg.ReadListFile(out, true);
  Expect(reread.sim.list.Paths() == lines, "a saved list read back differs");
  return 0;
}
