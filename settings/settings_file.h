// The settings file's number reading and its path beside the executable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quilo {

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
