// The scripted wait: its bound, and the messages delivered while it lasts.
#include "adapters/sim/sim_waiter.h"

namespace quilo::sim {

bool SimWaiter::Wait(Completion& done, std::chrono::milliseconds bound) {
  if (done.WaitFor(kQuiet)) return true;
  ++longWaits;
  while (!whileWaiting.empty() && !Leaving(owner)) {
    const auto message = std::move(whileWaiting.front());
    whileWaiting.pop_front();
    message();
  }
  if (Leaving(owner)) return done.Raised();
  return done.WaitWhileProgressing(this->bound.value_or(bound));
}

bool SimWaiter::WaitToFinish(Completion& done, std::chrono::milliseconds bound) {
  if (!Leaving(owner)) return Wait(done, bound);
  return done.WaitWhileProgressing(this->bound.value_or(bound));
}

}  // namespace quilo::sim
