// Worker: jobs in turn on a detached thread, abandoned when one does not finish in time.
#include "platform/base/worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/ports/waiter.h"

namespace quilo {

// Shared by the worker and its thread, so that either may go first.
struct Worker::Job::Thread {
  struct Posted {
    std::function<void(Completion&)> job;
    std::shared_ptr<Completion> done;
  };
  std::mutex mutex;
  std::condition_variable posted;
  std::deque<Posted> jobs;
  bool leave = false;  // once the jobs in hand are over

  static std::shared_ptr<Thread> Make() {
    auto thread = std::make_shared<Thread>();
    std::thread([thread] { thread->Loop(); }).detach();
    return thread;
  }

  void Post(std::function<void(Completion&)> job, std::shared_ptr<Completion> done) {
    {
      const std::lock_guard lock(mutex);
      jobs.push_back({std::move(job), std::move(done)});
    }
    posted.notify_one();
  }

  void Loop() {
    for (;;) {
      Posted next;
      {
        std::unique_lock lock(mutex);
        posted.wait(lock, [this] { return !jobs.empty() || leave; });
        if (jobs.empty()) return;
        next = std::move(jobs.front());
        jobs.pop_front();
      }
      next.job(*next.done);
      next.job = nullptr;  // what the job owned goes here, off the window's thread
      next.done->Raise();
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
  return Await(Start(std::move(job)), bound, finish);
}

Worker::Job Worker::Start(std::function<void(Completion& progress)> job) {
  Job started;
  started.done_ = std::make_shared<Completion>();
  // Asked for by a message handled while another job is awaited: a thread of its own.
  started.nested_ = waiting_;
  if (started.nested_) {
    started.thread_ = Job::Thread::Make();
  } else {
    if (!thread_) thread_ = Job::Thread::Make();
    started.thread_ = thread_;
  }
  started.thread_->Post(std::move(job), started.done_);
  return started;
}

bool Worker::Job::Wait(std::chrono::milliseconds bound) const { return done_->WaitFor(bound); }

bool Worker::Await(const Job& job, std::chrono::milliseconds bound, bool finish) {
  const bool outer = waiting_;
  waiting_ = true;
  const bool finished =
      finish ? waiter_.WaitToFinish(*job.done_, bound) : waiter_.Wait(*job.done_, bound);
  waiting_ = outer;
  if (job.nested_) {
    job.thread_->Leave();  // once its one job is over, whenever that is
  } else if (!finished && job.thread_ == thread_) {
    // Stuck: the thread ends once its jobs return, if ever; the next job starts a new one.
    std::exchange(thread_, nullptr)->Leave();
  }
  return finished;
}

}  // namespace quilo
