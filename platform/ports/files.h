// The Files port: audio files opened read-only, and a file's status.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quilo {

// An audio file opened read-only in binary mode.
class BinaryFile {
 public:
  virtual ~BinaryFile() = default;
  // Reads up to size bytes at the current position and returns how many arrived; fewer at the
  // end of the file. Throws FileError when the system reports a read error.
  virtual std::size_t Read(void* buffer, std::size_t size) = 0;
  // Moves the position by offset bytes from the current one (forwards only). Moving past the
  // end is allowed; later reads then deliver nothing.
  virtual void Skip(std::uint64_t offset) = 0;
  // Moves the position to offset bytes from the start of the file.
  virtual void SeekTo(std::uint64_t offset) = 0;
};

struct FileStatus {
  std::uint64_t size = 0;
};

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
