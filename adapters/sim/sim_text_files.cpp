// The system's text files behind a gate that holds the calls on hanging paths.
#include "adapters/sim/sim_text_files.h"

#include <utility>

namespace quilo::sim {
namespace {

// An open file, counted while it lives, whose calls pass the gate of its path.
class Gated {
 public:
  Gated(std::string path, std::shared_ptr<SimTextFiles::Gate> gate)
      : path_(std::move(path)), gate_(std::move(gate)) {
    const std::lock_guard lock(gate_->mutex);
    ++gate_->open;
  }
  ~Gated() {
    const std::lock_guard lock(gate_->mutex);
    --gate_->open;
  }
  Gated(const Gated&) = delete;
  Gated& operator=(const Gated&) = delete;

 protected:
  void Pass() { gate_->Pass(path_); }

 private:
  std::string path_;
  std::shared_ptr<SimTextFiles::Gate> gate_;
};

class GatedSource final : public TextSource, Gated {
 public:
  GatedSource(std::unique_ptr<TextSource> source, std::string path,
              std::shared_ptr<SimTextFiles::Gate> gate)
      : Gated(std::move(path), std::move(gate)), source_(std::move(source)) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    Pass();
    return source_->Read(buffer, size);
  }

 private:
  std::unique_ptr<TextSource> source_;
};

class GatedSink final : public TextSink, Gated {
 public:
  GatedSink(std::unique_ptr<TextSink> sink, std::string path,
            std::shared_ptr<SimTextFiles::Gate> gate)
      : Gated(std::move(path), std::move(gate)), sink_(std::move(sink)) {}

  void WriteLine(std::string_view line) override {
    Pass();
    sink_->WriteLine(line);
  }
  void Commit() override {
    Pass();
    sink_->Commit();
  }

 private:
  std::unique_ptr<TextSink> sink_;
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
  return std::make_unique<GatedSink>(gate->system.Create(path), path, gate);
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

int SimTextFiles::Open() const {
  const std::lock_guard lock(gate_->mutex);
  return gate_->open;
}

}  // namespace quilo::sim
