// SystemFiles, the Files of the running system.
#pragma once

#include <memory>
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
  // told spares each open a second look (fstat).
  std::string statusPath_;
  bool statusRegular_ = false;
};

}  // namespace quilo
