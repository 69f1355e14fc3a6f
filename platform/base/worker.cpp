// Worker: one job at a time on a detached thread, abandoned when it does not finish in time.
#include "platform/base/worker.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/ports/waiter.h"

namespace quilo {

// Shared by the worker and its thread, so that either may go first.
struct Worker::Thread {
  std::mutex mutex;
  std::condition_variable posted;
  std::function<void(Completion&)> job;
  std::shared_ptr<Completion> done;
  bool leave = false;  // once the job in hand is over

  void Loop() {
    for (;;) {
      std::function<void(Completion&)> next;
      std::shared_ptr<Completion> finished;
      {
        std::unique_lock lock(mutex);
        posted.wait(lock, [this] { return job || leave; });
        if (!job) return;
        next = std::exchange(job, nullptr);
        finished = std::move(done);
      }
      next(*finished);
      next = nullptr;  // what the job owned goes here, off the window's thread
      finished->Raise();
    }
  }

  void Leave() {
    {
      const std::lock_guard lock(mutex);
      leave = true;
    }
    posted.notify_one();
  }
};

Worker::~Worker() {
  if (thread_) thread_->Leave();
}

bool Worker::Run(std::function<void()> job, std::chrono::milliseconds bound) {
  return Run([job = std::move(job)](Completion&) { job(); }, bound);
}

bool Worker::Run(std::function<void(Completion& progress)> job, std::chrono::milliseconds bound,
                 bool finish) {
  // A job asked for by a message handled while another one waits gets a thread of its own.
  const bool nested = waiting_;
  std::shared_ptr<Thread> thread = nested ? nullptr : thread_;
  if (!thread) {
    thread = std::make_shared<Thread>();
    std::thread([thread] { thread->Loop(); }).detach();
    if (!nested) thread_ = thread;
  }
  const auto done = std::make_shared<Completion>();
  {
    const std::lock_guard lock(thread->mutex);
    thread->job = std::move(job);
    thread->done = done;
  }
  thread->posted.notify_one();
  waiting_ = true;
  const bool finished = finish ? waiter_.WaitToFinish(*done, bound) : waiter_.Wait(*done, bound);
  waiting_ = nested;
  if (finished && !nested) return true;
  // Stuck, or a nested job's own thread: it ends once its job returns, if ever; the next job
  // starts a new one.
  if (!nested) thread_ = nullptr;
  thread->Leave();
  return finished;
}

}  // namespace quilo
