// The Waiter port: how the window's thread waits for work it handed to another thread.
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

// Waits on the window's thread for work done elsewhere, for a few seconds at most, keeping the
// window alive meanwhile: it paints, its timers tick, and Esc or the session's end close it. The
// player's own input waits meanwhile, as it does while a box is open.
class Waiter {
 public:
  // Work that answers within this long is simply awaited: only a longer wait runs the window.
  static constexpr std::chrono::milliseconds kQuiet{20};
  // How long the window waits for work whose failure the user is told of (an open, a read).
  static constexpr std::chrono::milliseconds kBound{3000};
  // How long it waits for work that has nothing to report (a stop, a close): it delays the rest
  // of what the user asked for, closing the window among them.
  static constexpr std::chrono::milliseconds kBriefBound{500};

  virtual ~Waiter() = default;
  // True when done was raised before bound passed without a sign of progress from the work;
  // false when it was not, or the program is leaving.
  virtual bool Wait(Completion& done, std::chrono::milliseconds bound) = 0;
  // As Wait, for work that leaving must not lose (the settings written by the close sequence):
  // once the program is leaving, the wait goes on to its bound all the same, without running
  // the window.
  virtual bool WaitToFinish(Completion& done, std::chrono::milliseconds bound) = 0;
};

}  // namespace quilo
