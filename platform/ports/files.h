// The Files port: audio files opened read-only, and a file's status.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace quilo {

// A file's status, open or read did not answer within the bound the player waits for it (a file
// system or share that hangs). The player takes the file for one it cannot open.
class FileStalled : public std::exception {
 public:
  const char* what() const noexcept override { return "file stalled"; }
};

// An audio file opened read-only in binary mode.
class BinaryFile {
 public:
  virtual ~BinaryFile() = default;
  // Reads up to size bytes at the current position and returns how many arrived; fewer at the
  // end of the file. Throws FileError when the system reports a read error.
  virtual std::size_t Read(void* buffer, std::size_t size) = 0;
  // Moves the position by offset bytes from the current one (forwards only). Moving past the
  // end is allowed; later reads then deliver nothing. Only the position moves: the system is not
  // asked, here or in SeekTo.
  virtual void Skip(std::uint64_t offset) = 0;
  // Moves the position to offset bytes from the start of the file.
  virtual void SeekTo(std::uint64_t offset) = 0;
};

struct FileStatus {
  std::uint64_t size = 0;
};

// Any call may throw FileStalled where the files are awaited with a bound (BoundedFiles).
class Files {
 public:
  virtual ~Files() = default;
  // The status of the file at path, or nothing when it cannot be found.
  virtual std::optional<FileStatus> GetStatus(const std::string& path) = 0;
  // Opens a regular file for reading, or gives nothing when it cannot be opened (missing,
  // unreadable, a folder).
  virtual std::unique_ptr<BinaryFile> OpenRead(const std::string& path) = 0;
};

}  // namespace quilo
