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

void CPlayerDlg::RunFileJob(const std::string& path,
                            std::function<void(TextFiles&, Lease&, Completion&)> job, bool finish) {
  struct Shared {
    Lease lent;
    std::exception_ptr error;
  };
  auto shared = std::make_shared<Shared>();
  // The files outlive every thread left behind, as the program's own do.
  const bool done = m_textWorker.Run(
      [&files = m_textFiles, job = std::move(job), shared](Completion& progress) {
        try {
          job(files, shared->lent, progress);
        } catch (...) {
          shared->error = std::current_exception();
        }
      },
      Waiter::kBound, finish);
  // A job given up touches nothing of the window's from here on, whenever its thread returns.
  shared->lent.End();
  if (!done) throw FileError(path, ETIMEDOUT);
  if (shared->error) std::rethrow_exception(shared->error);
}

bool CPlayerDlg::FileExists(const std::string& path) {
  auto exists = std::make_shared<bool>(false);
  RunFileJob(path, [path, exists](TextFiles& files, Lease&, Completion&) {
    *exists = files.Exists(path);
  });
  return *exists;
}

}  // namespace quilo
