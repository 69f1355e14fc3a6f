// Worker, a thread for work that may hang in the system, awaited with a bound.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace quilo {

class Completion;
class Waiter;

// A thread of its own for calls that may block in the system for as long as it pleases (a file
// system or share that hangs, a sound server that stops answering). The window's thread hands it
// one job at a time and waits through a Waiter, which gives up after its bound. A job that has
// not finished by then is abandoned: it finishes, or stays stuck, on its thread, which is never
// joined (the process may end under it), and the next job gets a fresh thread. A job asked for
// while the window waits for another one (by a message it handles meanwhile) runs on a thread
// of its own.
class Worker {
 public:
  explicit Worker(Waiter& waiter) : waiter_(waiter) {}
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Runs job on the worker's thread; true when it finished within bound. The job may outlive
  // the call, so it must own what it touches.
  bool Run(std::function<void()> job, std::chrono::milliseconds bound);
  // As Run, for long work that tells each step it completes (Completion::Advance): the bound
  // counts from the last one. finish: work that leaving must not lose (Waiter::WaitToFinish).
  bool Run(std::function<void(Completion& progress)> job, std::chrono::milliseconds bound,
           bool finish = false);

 private:
  struct Thread;
  std::shared_ptr<Thread> thread_;
  Waiter& waiter_;
  bool waiting_ = false;  // a Run is waiting for its job
};

}  // namespace quilo
