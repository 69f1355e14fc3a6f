// The single-instance guard that keeps the player to one running instance per user.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace quilo {

class RequestListener;

// Keeps the player to one running instance per user. The first instance holds an exclusive lock
// on a file named after the instance, in the user's private runtime folder; the system drops
// the lock when the process ends, however it ends. Beside it the first instance listens on a
// local socket of the same name, through which a later launch asks it to come forward.
class InstanceGuard {
 public:
  InstanceGuard();
  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  // 1 when this process is the only instance and listens for later launches; 0 when another
  // instance runs (it has been asked to restore its window) or listening failed (reported).
  int Acquire();

  // What a later launch's request runs; until it is set, requests are ignored.
  void SetRestoreHandler(std::function<void()> restore) { m_restore = std::move(restore); }

  int m_hMutex = -1;   // the lock file's descriptor while this instance holds the lock
  std::string m_name;  // the instance name

 private:
  // Whether an instance answered on the socket and was asked.
  bool AskFirstInstanceToRestore(const std::string& socket_path);
  bool Listen(const std::string& socket_path);

  std::unique_ptr<RequestListener> m_server;
  std::function<void()> m_restore;
};

// Where the instances of this user meet: the private runtime folder (XDG_RUNTIME_DIR), or
// without one a folder "quilo" of the user's state folder ($XDG_STATE_HOME, ~/.local/state),
// checked to be a folder of this user that nobody else may enter; empty when there is none.
std::string PrivateRuntimeFolder();

}  // namespace quilo
