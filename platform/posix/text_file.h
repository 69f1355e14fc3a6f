// Where a text file of the player's (a playlist, the settings) can be kept, and its folders.
#pragma once

#include <string>

namespace quilo {

// Whether a text file can be kept at path by TextFileWriter, which renames a new file over the
// old one: the folder takes new files, and the file is either missing or one this process may
// write.
bool CanKeepFileAt(const std::string& path);

// Creates the folder and every missing folder above it, each with the given mode; false when
// the folder still does not exist.
bool MakeFolders(const std::string& path, unsigned mode);

}  // namespace quilo
