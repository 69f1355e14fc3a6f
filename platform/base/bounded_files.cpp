// BoundedFiles: status, open, reads and close on a worker, each awaited with a bound.
#include "platform/base/bounded_files.h"

#include <cstring>
#include <utility>
#include <vector>

#include "platform/ports/waiter.h"

namespace quilo {
namespace {

class BoundedFile final : public BinaryFile {
 public:
  BoundedFile(std::shared_ptr<BinaryFile> file, std::shared_ptr<Worker> worker)
      : file_(std::move(file)), worker_(std::move(worker)) {}

  // Closing may hang too (a FUSE file's flush): the last reference goes on the worker.
  ~BoundedFile() override {
    if (!stalled_) {
      worker_->Run([file = std::move(file_)]() mutable { file.reset(); }, Waiter::kBriefBound);
    }
  }
  BoundedFile(const BoundedFile&) = delete;
  BoundedFile& operator=(const BoundedFile&) = delete;

  std::size_t Read(void* buffer, std::size_t size) override {
    if (stalled_) throw FileStalled();
    struct Result {
      std::vector<char> bytes;
      std::size_t done = 0;
      std::exception_ptr error;
    };
    auto result = std::make_shared<Result>();
    result->bytes.resize(size);
    const bool answered = worker_->Run(
        [file = file_, result] {
          try {
            result->done = file->Read(result->bytes.data(), result->bytes.size());
          } catch (...) {
            result->error = std::current_exception();
          }
        },
        Waiter::kBound);
    if (!answered) {
      stalled_ = true;
      throw FileStalled();
    }
    if (result->error) std::rethrow_exception(result->error);
    std::memcpy(buffer, result->bytes.data(), result->done);
    return result->done;
  }

  // Only the position moves, and no read of the file is running while the window's thread is here.
  void Skip(std::uint64_t offset) override { file_->Skip(offset); }
  void SeekTo(std::uint64_t offset) override { file_->SeekTo(offset); }

 private:
  std::shared_ptr<BinaryFile> file_;
  std::shared_ptr<Worker> worker_;
  bool stalled_ = false;  // a read is stuck on a thread left behind, which holds the file
};

}  // namespace

std::optional<FileStatus> BoundedFiles::GetStatus(const std::string& path) {
  auto status = std::make_shared<std::optional<FileStatus>>();
  if (!worker_->Run([&files = files_, path, status] { *status = files.GetStatus(path); },
                    Waiter::kBound)) {
    throw FileStalled();
  }
  return *status;
}

std::unique_ptr<BinaryFile> BoundedFiles::OpenRead(const std::string& path) {
  auto opened = std::make_shared<std::shared_ptr<BinaryFile>>();
  if (!worker_->Run([&files = files_, path, opened] { *opened = files.OpenRead(path); },
                    Waiter::kBound)) {
    throw FileStalled();
  }
  if (!*opened) return nullptr;
  return std::make_unique<BoundedFile>(std::move(*opened), worker_);
}

}  // namespace quilo
