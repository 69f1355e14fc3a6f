// WaitUntil, the one way every suite waits for something to happen.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace quilo::test {

inline void PauseBriefly() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }

// Checks done until it holds or timeout has passed, calling pause between the checks (a short
// sleep, or an event loop's turn for tests that need their events delivered). Says whether done
// held.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                      const std::function<void()>& pause = PauseBriefly) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    pause();
  }
  return true;
}

}  // namespace quilo::test
