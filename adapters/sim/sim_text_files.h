// SimTextFiles: the system's text files, some of which never answer.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/ports/text_files.h"
#include "platform/posix/text_files.h"

namespace quilo::sim {

// The text files of the running system (the tests keep them in a temporary folder), except the
// paths made to hang: every call on one of them, and every read, write and commit of a file
// opened before, waits as on a file system that stopped answering, until the files are released.
class SimTextFiles final : public TextFiles {
 public:
  SimTextFiles() = default;
  ~SimTextFiles() override { Release(); }
  SimTextFiles(const SimTextFiles&) = delete;
  SimTextFiles& operator=(const SimTextFiles&) = delete;

  bool Exists(const std::string& path) override;
  std::unique_ptr<TextSource> OpenRead(const std::string& path) override;
  std::unique_ptr<TextSink> Create(const std::string& path) override;

  void Hang(const std::string& path);
  // Lets every call waiting return as the system answers it, and no call wait any more.
  void Release();
  // The calls waiting now, and the files open now (read or being written).
  int Waiting() const;
  int Open() const;

  // What waiting calls wait on, and the files they reach then: shared with every call and open
  // file, which may outlive these files.
  struct Gate {
    mutable std::mutex mutex;
    std::condition_variable opened;
    std::set<std::string> hanging;
    int waiting = 0;
    int open = 0;
    SystemTextFiles system;
    // Waits while path hangs.
    void Pass(const std::string& path);
  };

 private:
  std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

}  // namespace quilo::sim
