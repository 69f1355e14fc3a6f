// BoundedFiles, audio files whose every system call is awaited with a bound.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/worker.h"
#include "platform/ports/files.h"

namespace quilo {

// The files of another Files, each status, open, read and close made on a worker thread, so that
// a file system that hangs (a stuck share, a FUSE file) holds the window up for the waiter's bound
// at most. A call that does not answer in time throws FileStalled and leaves its thread behind;
// the reads of a stalled file throw it at once from then on.
class BoundedFiles final : public Files {
 public:
  // files must outlive every thread left behind: the program's own, or a test's that releases
  // its stalled reads before it goes.
  BoundedFiles(Files& files, Waiter& waiter)
      : files_(files), worker_(std::make_shared<Worker>(waiter)) {}

  std::optional<FileStatus> GetStatus(const std::string& path) override;
  std::unique_ptr<BinaryFile> OpenRead(const std::string& path) override;

 private:
  Files& files_;
  std::shared_ptr<Worker> worker_;  // shared with the files it opened
};

}  // namespace quilo
