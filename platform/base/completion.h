// Completion: the end of one piece of work, raised on one thread and awaited on another.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace quilo {

// The end of one piece of work, raised on the thread that did it.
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

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool raised_ = false;
};

}  // namespace quilo
