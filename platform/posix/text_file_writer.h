// TextFileWriter: saving a text file so that a failed or interrupted save leaves the old one.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace quilo {

// Writes a text file, CR LF after every line. A symbolic link is followed: the file it leads to
// is written and the link stays. Where it can, the writer keeps the old file until Commit: the
// lines go to a new file in the same folder, which Commit renames over the old one with the old
// one's permissions and owner; until then the new file has no name, so a save cut short leaves
// nothing behind. Where a new file would lose something or cannot be made (the file has other
// hard links or another owner, or the folder takes no new file) the file itself is written: its
// new bytes are gathered until Commit, which reserves the room for them before it writes them
// over the old ones and cuts the file to their length, so that a save that fails (a full disk)
// leaves the old bytes whole, and only one killed while the bytes go in leaves the file cut. A
// file the user may not write is refused up front.
class TextFileWriter {
 public:
  // Throws FileError when the file may not be written or cannot be created.
  explicit TextFileWriter(std::string path);
  ~TextFileWriter();
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  // Throws FileError when the write fails.
  void WriteLine(std::string_view line);
  // Throws FileError when the file cannot be completed or put in place.
  void Commit();

 private:
  bool OpenReplacement(const std::string& folder, const struct ::stat* old);
  void OpenInPlace();
  void WriteInPlace();
  void NameReplacement();
  void Discard();
  [[noreturn]] void Fail();

  std::string path_;    // as given: the name the reports use
  std::string target_;  // the file written, links followed
  std::string name_;    // target_'s last component
  int folder_ = -1;     // target_'s folder while a replacement is written
  std::string temp_;    // the replacement's hidden name in that folder, once it has one
  int fd_ = -1;         // the replacement, or the file written in place
  // The lines not written yet: the replacement's next block, or all of a file written in place.
  std::string bytes_;
};

}  // namespace quilo
