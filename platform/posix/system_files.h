// SystemFiles, the Files of the running system.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ports/files.h"

namespace quilo {

// Files of the running system. Only regular files are opened.
class SystemFiles final : public Files {
 public:
  std::optional<FileStatus> GetStatus(const std::string& path) override;
  std::unique_ptr<BinaryFile> OpenRead(const std::string& path) override;

 private:
  // The last status read: every open of a track follows its status, and the kind of file it
  // told spares each open a second look (fstat). Guarded: a call left behind on a thread of its
  // own by a file system that hung may end while the next one runs.
  std::mutex statusMutex_;
  std::string statusPath_;
  bool statusRegular_ = false;
};

}  // namespace quilo
