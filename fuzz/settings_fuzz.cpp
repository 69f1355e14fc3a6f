// Fuzz target: any settings file loaded, saved and loaded again gives the same values, and every
// save has exactly 14 lines, each ending with CR LF; the two path lines are read as they are. A
// file whose first 14 lines hold a NUL byte or a line longer than the reader takes is refused.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/base/file_error.h"
#include "platform/base/line_reader.h"

namespace {

// The values the file carries, as text.
std::vector<std::string> Values(const quilo::CPlayerDlg& dlg) {
  const quilo::PlayerSettings& s = dlg.m_settingsDlg.m_settings;
  std::vector<std::string> values;
  for (const std::int32_t n :
       {s.left, s.top, s.width, s.height, s.topMost, s.continuous, s.reserved, s.gapSeconds,
        s.windowState, s.columnWidths[0], s.columnWidths[1], s.columnWidths[2]}) {
    values.push_back(std::to_string(n));
  }
  values.push_back(dlg.m_listPath);
  values.push_back(dlg.m_lastAddPath);
  return values;
}

// Line n (from 0) of the file as a reader gives it, or empty past the end.
std::string Line(std::string_view bytes, int n) {
  for (; n > 0 && !bytes.empty(); --n) {
    const std::size_t end = bytes.find('\n');
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  const std::size_t end = bytes.find('\n');
  std::string_view line = bytes.substr(0, end);
  if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
  return std::string(line);
}

// Whether one of the lines the load reads is one no text file of the player's holds.
bool Refused(std::string_view bytes) {
  for (int n = 0; n < 14; ++n) {
    const std::string line = Line(bytes, n);
    if (line.find('\0') != std::string::npos || line.size() > quilo::LineReader::kLongestLine) {
      return true;
    }
  }
  return false;
}

bool HasFourteenCrLfLines(const std::string& bytes) {
  if (std::count(bytes.begin(), bytes.end(), '\n') != 14 || !bytes.ends_with("\r\n")) return false;
  for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1)) {
    if (at == 0 || bytes[at - 1] != '\r') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quilo;
  using fuzz::Expect;
  static const std::string in = fuzz::ScratchFolder() + "/in.ini";
  static const std::string saved = fuzz::ScratchFolder() + "/saved.ini";
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::WriteFile(in, bytes);

  fuzz::Player first;
  first.dlg.m_iniPath = in;
  try {
    first.dlg.LoadSettings();
  } catch (const FileError&) {
    Expect(Refused(bytes), "a load refused a file of text lines");
    return 0;
  }
  Expect(!Refused(bytes), "a load took a line no text file holds");
  const std::vector<std::string> values = Values(first.dlg);
  Expect(first.dlg.m_listPath == Line(bytes, 9) && first.dlg.m_lastAddPath == Line(bytes, 10),
         "the path lines were not read as they are");
  const PlayerSettings& s = first.dlg.m_settingsDlg.m_settings;
  Expect(s.topMost >> 1 == 0 && s.continuous >> 1 == 0 && s.reserved >> 1 == 0,
         "a flag holds more than 0 or 1");

  first.dlg.m_iniPath = saved;
  first.dlg.SaveSettings();
  const std::string once = fuzz::ReadFile(saved);
  Expect(HasFourteenCrLfLines(once), "a save wrote other than 14 CR LF lines");

  fuzz::Player second;
  second.dlg.m_iniPath = saved;
  second.dlg.LoadSettings();
  Expect(Values(second.dlg) == values, "saved values loaded back differ");
  second.dlg.SaveSettings();
  Expect(fuzz::ReadFile(saved) == once, "a second save of the same values wrote other bytes");
  return 0;
}
