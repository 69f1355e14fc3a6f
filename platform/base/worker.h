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
// jobs, which it runs one after another, and waits for each through a Waiter, which gives up
// after its bound. A job that has not finished by then is abandoned: it finishes, or stays stuck,
// on its thread, which is never joined (the process may end under it), with the jobs queued
// behind it; the next job gets a fresh thread. A job asked for while the window waits for another
// one (by a message it handles meanwhile) runs on a thread of its own.
class Worker {
 public:
  // A job handed to the thread, until it is awaited.
  class Job {
   public:
    // Blocks the caller, no window running, until the job has finished or bound has passed:
    // for a job left over at the end of the run.
    bool Wait(std::chrono::milliseconds bound) const;

   private:
    friend class Worker;
    struct Thread;
    std::shared_ptr<Completion> done_;
    std::shared_ptr<Thread> thread_;
    bool nested_ = false;
  };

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
  // Run in two halves: the job starts at once, and the window goes on until it awaits it.
  Job Start(std::function<void(Completion& progress)> job);
  bool Await(const Job& job, std::chrono::milliseconds bound, bool finish = false);

 private:
  std::shared_ptr<Job::Thread> thread_;
  Waiter& waiter_;
  bool waiting_ = false;  // a job is being awaited
};

}  // namespace quilo
