// The settings file: its 14 lines formatted and read, flags read as 0 or 1; where it lives.
#include "settings/settings_file.h"

#include <array>
#include <limits>

#include "platform/posix/text_file.h"

namespace quilo {
namespace {

// One line of the file: a number (normalised to 0 or 1 on reading when it is a flag) or a text.
struct SettingsLine {
  std::int32_t* number = nullptr;
  bool flag = false;
  std::string* text = nullptr;
};

// The file's 14 lines in order. Lines 5 and 6 hold continuous before topMost.
std::array<SettingsLine, kSettingsLines> SettingsLines(PlayerSettings& s, std::string& list_path,
                                                       std::string& last_add_path) {
  return {{
      {&s.left},
      {&s.top},
      {&s.width},
      {&s.height},
      {&s.continuous, true},
      {&s.topMost, true},
      {&s.reserved, true},
      {&s.gapSeconds},
      {&s.windowState},
      {nullptr, false, &list_path},
      {nullptr, false, &last_add_path},
      {&s.columnWidths[0]},
      {&s.columnWidths[1]},
      {&s.columnWidths[2]},
  }};
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::int32_t ReadNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min(value * 10 + (text[i] - '0'), kLimit);
  }
  if (negative) return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(std::min(value, kLimit - 1));
}

std::string SettingsPathFor(std::string_view executable) {
  const std::size_t slash = executable.rfind('/');
  const std::size_t name = slash == std::string_view::npos ? 0 : slash + 1;
  const bool hasExtension =
      executable.size() >= name + 4 && executable[executable.size() - 4] == '.';
  return std::string(hasExtension ? executable.substr(0, executable.size() - 4) : executable) +
         ".ini";
}

std::string SettingsLocation(std::string_view executable, const std::string& config_home,
                             bool installed) {
  std::string beside = SettingsPathFor(executable);
  if (config_home.empty() || (!installed && CanKeepFileAt(beside))) return beside;
  const std::string folder = config_home + "/quilo";
  // A folder that cannot be made shows as the file error of the first save.
  MakeFolders(folder, 0700);
  return folder + "/quilo.ini";
}

std::vector<std::string> FormatSettings(const PlayerSettings& settings,
                                        const std::string& list_path,
                                        const std::string& last_add_path) {
  // The slots are only read here.
  PlayerSettings s = settings;
  std::string list = list_path;
  std::string last = last_add_path;
  std::vector<std::string> lines;
  for (const SettingsLine& slot : SettingsLines(s, list, last)) {
    lines.push_back(slot.text ? *slot.text : std::to_string(*slot.number));
  }
  return lines;
}

void ReadSettingsLine(std::size_t index, std::string_view line, PlayerSettings& settings,
                      std::string& list_path, std::string& last_add_path) {
  const SettingsLine slot = SettingsLines(settings, list_path, last_add_path).at(index);
  if (slot.text) {
    *slot.text = line;
  } else {
    const std::int32_t value = ReadNumber(line);
    *slot.number = slot.flag ? value != 0 : value;
  }
}

}  // namespace quilo
