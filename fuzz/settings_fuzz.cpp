// Fuzz target: any settings file loaded, saved and loaded again gives the same values, and every
// save has exactly 14 lines, each ending with CR LF; the two path lines are read as they are.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"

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
  first.dlg.LoadSettings();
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
