// The system's text files behind a gate that holds the calls on hanging paths.
#include "adapters/sim/sim_text_files.h"

#include <utility>

namespace quilo::sim {
namespace {

// Reads of a file whose path was made to hang after it was opened wait as well.
class GatedSource final : public TextSource {
 public:
  GatedSource(std::unique_ptr<TextSource> source, std::string path,
              std::shared_ptr<SimTextFiles::Gate> gate)
      : source_(std::move(source)), path_(std::move(path)), gate_(std::move(gate)) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    gate_->Pass(path_);
    return source_->Read(buffer, size);
  }

 private:
  std::unique_ptr<TextSource> source_;
  std::string path_;
  std::shared_ptr<SimTextFiles::Gate> gate_;
};

}  // namespace

void SimTextFiles::Gate::Pass(const std::string& path) {
  std::unique_lock lock(mutex);
  if (!hanging.count(path)) return;
  ++waiting;
  opened.wait(lock, [&] { return !hanging.count(path); });
  --waiting;
}

// Each call holds the gate itself: these files may be gone by the time it is let through.
bool SimTextFiles::Exists(const std::string& path) {
  const auto gate = gate_;
  gate->Pass(path);
  return gate->system.Exists(path);
}

std::unique_ptr<TextSource> SimTextFiles::OpenRead(const std::string& path) {
  const auto gate = gate_;
  gate->Pass(path);
  return std::make_unique<GatedSource>(gate->system.OpenRead(path), path, gate);
}

std::unique_ptr<TextSink> SimTextFiles::Create(const std::string& path) {
  const auto gate = gate_;
  gate->Pass(path);
  return gate->system.Create(path);
}

void SimTextFiles::Hang(const std::string& path) {
  const std::lock_guard lock(gate_->mutex);
  gate_->hanging.insert(path);
}

void SimTextFiles::Release() {
  {
    const std::lock_guard lock(gate_->mutex);
    gate_->hanging.clear();
  }
  gate_->opened.notify_all();
}

int SimTextFiles::Waiting() const {
  const std::lock_guard lock(gate_->mutex);
  return gate_->waiting;
}

}  // namespace quilo::sim
