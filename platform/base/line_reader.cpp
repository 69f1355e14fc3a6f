// LineReader: blocks of a text file split at LF, with CR LF and lone LF line ends.
#include "platform/base/line_reader.h"

#include <cstring>
#include <utility>

#include "platform/base/file_error.h"
#include "platform/ports/text_files.h"

namespace quilo {
namespace {

// Large enough that a long playlist takes few reads; lines are copied out of it once.
constexpr std::size_t kReadBlock = std::size_t{64} << 10;

}  // namespace

LineReader::LineReader(TextSource& source, std::string path)
    : source_(source), path_(std::move(path)), buffer_(new char[kReadBlock]) {}

LineReader::~LineReader() = default;

bool LineReader::Fill() {
  const std::size_t n = source_.Read(buffer_.get(), kReadBlock);
  begin_ = 0;
  end_ = n;
  return n > 0;
}

void LineReader::Take(std::string& line, const char* start, std::size_t size) {
  if (std::memchr(start, '\0', size)) throw FileError(path_, kCauseNulInLine);
  // A CR that may end the line is allowed beyond the limit.
  if (line.size() + size > kLongestLine + 1) throw FileError(path_, kCauseLineTooLong);
  line.append(start, size);
}

bool LineReader::ReadLine(std::string& line) {
  line.clear();
  bool read = false;  // whether the line has a byte or its end yet
  for (;;) {
    if (begin_ == end_ && !Fill()) break;
    const char* start = buffer_.get() + begin_;
    const std::size_t available = end_ - begin_;
    const auto* lf = static_cast<const char*>(std::memchr(start, '\n', available));
    read = true;
    if (!lf) {
      Take(line, start, available);
      begin_ = end_;
      continue;
    }
    Take(line, start, static_cast<std::size_t>(lf - start));
    begin_ += static_cast<std::size_t>(lf - start) + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    break;
  }
  if (line.size() > kLongestLine) throw FileError(path_, kCauseLineTooLong);
  return read;
}

}  // namespace quilo
