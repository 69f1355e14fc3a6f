// SimFiles: files held in memory, which can vanish, fail or hang.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/ports/files.h"

namespace quilo::sim {

// Files held in memory. A file can be made to vanish after some opens, to fail reads at a
// position, to report a size other than its bytes', or to hang in every read as a file on a
// share that stopped answering does: the read returns only when the files are released.
class SimFiles final : public Files {
 public:
  struct File {
    std::string bytes;
    int opensLeft = -1;                         // -1: any number
    std::optional<std::uint64_t> failReadAt;    // a read touching this offset fails
    std::optional<std::uint64_t> reportedSize;  // what the status says instead of the length
    bool readsHang = false;
  };

  SimFiles() = default;
  ~SimFiles() override { ReleaseHungReads(); }
  SimFiles(const SimFiles&) = delete;
  SimFiles& operator=(const SimFiles&) = delete;

  // Lets every hung read return, with nothing read.
  void ReleaseHungReads();

  std::optional<FileStatus> GetStatus(const std::string& path) override;
  std::unique_ptr<BinaryFile> OpenRead(const std::string& path) override;

  File& Add(const std::string& path, std::string bytes);

  std::map<std::string, File> files;
  std::set<std::string> folders;  // exist, but cannot be opened as files

  // What hung reads wait on; shared with them, as they may outlive the files.
  struct Release {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
  };

 private:
  std::shared_ptr<Release> release_ = std::make_shared<Release>();
};

}  // namespace quilo::sim
