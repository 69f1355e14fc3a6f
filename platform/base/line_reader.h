// LineReader, the lines of a playlist or settings file.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace quilo {

class TextSource;

// Reads a text file line by line. CR LF or a lone LF ends a line and is not part of it; a last
// line without a line end is read too; every other byte is kept as it is. A line holds no NUL
// byte (no path the system can open does) and at most kLongestLine bytes, far more than any
// path: a file with such a line is no text file of the player's, and reading it stops there.
class LineReader {
 public:
  static constexpr std::size_t kLongestLine = std::size_t{16} << 20;

  // path names the file in the reports of its errors.
  LineReader(TextSource& source, std::string path);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line into line; false at the end. Throws FileError on a read error, and with the
  // causes kCauseLineTooLong and kCauseNulInLine.
  bool ReadLine(std::string& line);

 private:
  // Reads the next block of the file into the buffer; false at the end of the file.
  bool Fill();
  // Appends size bytes at start to line, refusing a NUL byte and a line grown too long.
  void Take(std::string& line, const char* start, std::size_t size);

  TextSource& source_;
  std::string path_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;  // the unread bytes of the buffer
  std::size_t end_ = 0;
};

}  // namespace quilo
