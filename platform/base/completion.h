// Completion: the end of one piece of work, raised on one thread and awaited on another.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace quilo {

// The end of one piece of work, raised on the thread that did it, and the signs of progress it
// gives on the way.
class Completion {
 public:
  void Raise() {
    {
      const std::lock_guard lock(mutex_);
      raised_ = true;
    }
    changed_.notify_all();
  }
  bool Raised() {
    const std::lock_guard lock(mutex_);
    return raised_;
  }
  // Blocks the caller for at most timeout; true once raised.
  bool WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return raised_; });
  }
  // Blocks the caller until raised, or until bound has passed without a sign of progress.
  bool WaitWhileProgressing(std::chrono::milliseconds bound) {
    for (;;) {
      const std::uint64_t seen = Progress();
      if (WaitFor(bound)) return true;
      if (Progress() == seen) return false;
    }
  }

  // Told by long work at each step it completes (a block of a file read or written), so that
  // a wait measures its bound from the last step rather than from the start.
  void Advance() { progress_.fetch_add(1, std::memory_order_relaxed); }
  std::uint64_t Progress() const { return progress_.load(std::memory_order_relaxed); }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool raised_ = false;
  std::atomic<std::uint64_t> progress_{0};
};

}  // namespace quilo
