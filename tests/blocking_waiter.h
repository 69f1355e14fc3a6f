// BlockingWaiter, a Waiter with no window: it only blocks, for at most its bound.
#pragma once

#include <chrono>
#include <optional>

#include "platform/ports/waiter.h"

namespace quilo::test {

class BlockingWaiter final : public Waiter {
 public:
  bool Wait(Completion& done, std::chrono::milliseconds bound) override {
    return done.WaitWhileProgressing(this->bound.value_or(bound));
  }
  bool WaitToFinish(Completion& done, std::chrono::milliseconds bound) override {
    return Wait(done, bound);
  }

  std::optional<std::chrono::milliseconds> bound;  // instead of the one asked for
};

}  // namespace quilo::test
