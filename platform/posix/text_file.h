// Text files of playlists and settings: the line reader, and where such a file can be kept.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace quilo {

// Whether the file's status can be read: it exists, as a file or a folder.
bool FileExists(const std::string& path);

// Whether a text file can be kept at path by TextFileWriter, which renames a new file over the
// old one: the folder takes new files, and the file is either missing or one this process may
// write.
bool CanKeepFileAt(const std::string& path);

// Creates the folder and every missing folder above it, each with the given mode; false when
// the folder still does not exist.
bool MakeFolders(const std::string& path, unsigned mode);

// Reads a text file line by line. CR LF or a lone LF ends a line and is not part of it; a last
// line without a line end is read too; every other byte, NUL included, is kept as it is.
class TextFileReader {
 public:
  // Throws FileError when the file cannot be opened.
  explicit TextFileReader(const std::string& path);
  ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  // The next line into line; false at the end. Throws FileError on a read error.
  bool ReadLine(std::string& line);

 private:
  // Reads the next block of the file into the buffer; false at the end of the file.
  bool Fill();

  std::string path_;
  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;  // the unread bytes of the buffer
  std::size_t end_ = 0;
};

}  // namespace quilo
