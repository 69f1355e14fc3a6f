// Files held in memory and the reads of them.
#include "platform/sim/sim_files.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/base/file_error.h"

namespace quilo::sim {

namespace {

class SimBinaryFile final : public BinaryFile {
 public:
  SimBinaryFile(const SimFiles::File& file, std::string path,
                std::shared_ptr<SimFiles::Release> release)
      : file_(file), path_(std::move(path)), release_(std::move(release)) {}

  std::size_t Read(void* buffer, std::size_t size) override {
    if (file_.readsHang) {
      // Released when the files go: nothing of them may be touched afterwards.
      std::unique_lock lock(release_->mutex);
      release_->opened.wait(lock, [this] { return release_->open; });
      return 0;
    }
    const std::uint64_t end = position_ + size;
    if (file_.failReadAt && *file_.failReadAt >= position_ && *file_.failReadAt < end) {
      throw FileError(path_, EIO);
    }
    const std::size_t available =
        position_ >= file_.bytes.size()
            ? 0
            : std::min<std::uint64_t>(size, file_.bytes.size() - position_);
    std::memcpy(buffer, file_.bytes.data() + position_, available);
    position_ += size;
    return available;
  }
  void Skip(std::uint64_t offset) override { position_ += offset; }
  void SeekTo(std::uint64_t offset) override { position_ = offset; }

 private:
  const SimFiles::File& file_;
  std::string path_;
  std::shared_ptr<SimFiles::Release> release_;
  std::uint64_t position_ = 0;
};

}  // namespace

std::optional<FileStatus> SimFiles::GetStatus(const std::string& path) {
  if (folders.count(path)) return FileStatus{4096};
  const auto it = files.find(path);
  if (it == files.end()) return std::nullopt;
  return FileStatus{it->second.reportedSize.value_or(it->second.bytes.size())};
}

std::unique_ptr<BinaryFile> SimFiles::OpenRead(const std::string& path) {
  const auto it = files.find(path);
  if (it == files.end() || it->second.opensLeft == 0) return nullptr;
  if (it->second.opensLeft > 0) --it->second.opensLeft;
  return std::make_unique<SimBinaryFile>(it->second, path, release_);
}

void SimFiles::ReleaseHungReads() {
  {
    const std::lock_guard lock(release_->mutex);
    release_->open = true;
  }
  release_->opened.notify_all();
}

SimFiles::File& SimFiles::Add(const std::string& path, std::string bytes) {
  File& file = files[path];
  file.bytes = std::move(bytes);
  return file;
}

}  // namespace quilo::sim
