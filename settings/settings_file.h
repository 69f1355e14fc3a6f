// The settings file's 14 lines, their number reading and the file's path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/player_settings.h"

namespace quilo {

inline constexpr std::size_t kSettingsLines = 14;

// The file's lines for the record and the main window's two paths, in the file's order.
std::vector<std::string> FormatSettings(const PlayerSettings& settings,
                                        const std::string& list_path,
                                        const std::string& last_add_path);

// Stores line index (0-based) of the file, as read, into the record or one of the two paths.
// Flags read as 0 or 1.
void ReadSettingsLine(std::size_t index, std::string_view line, PlayerSettings& settings,
                      std::string& list_path, std::string& last_add_path);

// A number as atoi reads it: leading white space, an optional sign, the digits up to the first
// other character; 0 without digits. Beyond the 32-bit range it is held at the nearest end.
std::int32_t ReadNumber(std::string_view text);

// The settings file of an executable: its path with ".ini" in place of a four-byte ending (a
// dot three bytes before the end, as in "player.bin"), else with ".ini" appended: quilo gives
// quilo.ini.
std::string SettingsPathFor(std::string_view executable);

// Where the settings file lives. An installed program (installed: run from the layout an
// install puts in place) keeps it in quilo/quilo.ini in the user's configuration folder
// config_home, whoever runs it, whose folders are created for it; a portable copy keeps it
// beside the executable (SettingsPathFor) when it can be kept there, else in that folder too.
// Without a configuration folder, beside the executable.
std::string SettingsLocation(std::string_view executable, const std::string& config_home,
                             bool installed);

}  // namespace quilo
