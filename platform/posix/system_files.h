// SystemFiles, the Files of the running system.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ports/files.h"

namespace quilo {

// Files of the running system.
class SystemFiles final : public Files {
 public:
  std::optional<FileStatus> GetStatus(const std::string& path) override;
  std::unique_ptr<BinaryFile> OpenRead(const std::string& path) override;
};

}  // namespace quilo
