// Lease, what the window's thread lends to work on another thread while it waits for it.
#pragma once

#include <mutex>

namespace quilo {

// Work on another thread uses what it was lent only through Use, and only until the window's
// thread ends the lease, which it does before it goes on, whether the work finished or was given
// up. A use touches memory only, never the system, so ending the lease waits a moment at most.
class Lease {
 public:
  // Runs use while the lease lasts; false, without running it, once the lease has ended.
  template <typename Work>
  bool Use(Work&& use) {
    const std::lock_guard lock(mutex_);
    if (ended_) return false;
    use();
    return true;
  }
  // Ends the lease once a use under way is over.
  void End() {
    const std::lock_guard lock(mutex_);
    ended_ = true;
  }
  // Whether the lease has ended: the work was given up, and what it still does is for nobody.
  bool Ended() {
    const std::lock_guard lock(mutex_);
    return ended_;
  }

 private:
  std::mutex mutex_;
  bool ended_ = false;
};

}  // namespace quilo
