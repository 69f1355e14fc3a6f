// The player's own text files off the window's thread: jobs on their worker, awaited with a bound.
#include <cerrno>
#include <exception>
#include <memory>
#include <utility>

#include "platform/base/file_error.h"
#include "platform/base/lease.h"
#include "platform/ports/text_files.h"
#include "platform/ports/waiter.h"
#include "ui/player_dlg.h"

namespace quilo {

// What a job shares with the window: the lease of what it was lent, and what it threw.
struct FileJobState {
  Lease lent;
  std::exception_ptr error;
};

void CPlayerDlg::RunFileJob(const std::string& path, FileWork work, bool finish) {
  AwaitFileJob(StartFileJob(path, std::move(work)), finish);
}

CPlayerDlg::FileJob CPlayerDlg::StartFileJob(const std::string& path, FileWork work) {
  auto state = std::make_shared<FileJobState>();
  // The files outlive every thread left behind, as the program's own do.
  Worker::Job job = m_textWorker.Start(
      [&files = m_textFiles, work = std::move(work), state](Completion& progress) {
        try {
          work(files, state->lent, progress);
        } catch (...) {
          state->error = std::current_exception();
        }
      });
  return {path, std::move(job), std::move(state)};
}

void CPlayerDlg::AwaitFileJob(const FileJob& job, bool finish) {
  const bool done = m_textWorker.Await(job.job, Waiter::kBound, finish);
  // A job given up touches nothing of the window's from here on, whenever its thread returns.
  job.state->lent.End();
  if (!done) throw FileError(job.path, ETIMEDOUT);
  if (job.state->error) std::rethrow_exception(job.state->error);
}

bool CPlayerDlg::FileExists(const std::string& path) {
  auto exists = std::make_shared<bool>(false);
  RunFileJob(path, [path, exists](TextFiles& files, Lease&, Completion&) {
    *exists = files.Exists(path);
  });
  return *exists;
}

}  // namespace quilo
