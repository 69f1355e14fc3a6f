// The TextFiles port: the player's own text files, its playlists and its settings file.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace quilo {

// A text file opened for reading, its bytes as they are.
class TextSource {
 public:
  virtual ~TextSource() = default;
  // Reads up to size bytes; 0 at the end of the file. Throws FileError on a read error.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

// A text file being written: CR LF after every line, and the old file kept until Commit.
class TextSink {
 public:
  virtual ~TextSink() = default;
  // Throws FileError when the write fails.
  virtual void WriteLine(std::string_view line) = 0;
  // Puts the file in place; a sink dropped without it leaves the old file. Throws FileError.
  virtual void Commit() = 0;
};

// The files the player reads and writes itself. Every call may block for as long as the file
// system pleases, so the player makes them off the window's thread.
class TextFiles {
 public:
  virtual ~TextFiles() = default;
  // Whether the file's status can be read: it exists, as a file of any kind or a folder.
  virtual bool Exists(const std::string& path) = 0;
  // Opens a regular file for reading, without blocking on one that is not: a folder, a pipe, a
  // device or a socket is refused. Throws FileError when the file cannot be opened.
  virtual std::unique_ptr<TextSource> OpenRead(const std::string& path) = 0;
  // Starts writing the file at path. Throws FileError when it may not be written or created.
  virtual std::unique_ptr<TextSink> Create(const std::string& path) = 0;
};

}  // namespace quilo
