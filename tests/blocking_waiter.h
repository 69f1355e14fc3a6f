// BlockingWaiter, a Waiter with no window: it only blocks, for at most its bound.
#pragma once

#include <chrono>

#include "platform/ports/waiter.h"

namespace quilo::test {

class BlockingWaiter final : public Waiter {
 public:
  bool Wait(Completion& done) override { return done.WaitFor(bound); }

  std::chrono::milliseconds bound = kBound;
};

}  // namespace quilo::test
