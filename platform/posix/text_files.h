// SystemTextFiles, the TextFiles of the running system.
#pragma once

#include <memory>
#include <string>

#include "platform/ports/text_files.h"

namespace quilo {

// Playlists and the settings file on the running system: read with read(2), written through
// TextFileWriter.
class SystemTextFiles final : public TextFiles {
 public:
  bool Exists(const std::string& path) override;
  std::unique_ptr<TextSource> OpenRead(const std::string& path) override;
  std::unique_ptr<TextSink> Create(const std::string& path) override;
};

}  // namespace quilo
