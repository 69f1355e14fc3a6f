// The single-instance guard: the lock file, the listening socket, a later launch's request.
#include "app/instance_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QMessageBox>
#include <cerrno>
#include <cstdlib>

#include "app/local_channel.h"
#include "app/user_folders.h"
#include "platform/posix/text_file.h"
#include "res/texts.h"

namespace quilo {
namespace {

constexpr char kRestoreRequest[] = "restore\n";
// What the lock file and the socket are called, before their endings.
constexpr char kInstanceName[] = " Class";

bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 077) == 0;
}

}  // namespace

std::string PrivateRuntimeFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && IsPrivateFolder(runtime)) {
    return runtime;
  }
  // Never a name in a shared folder such as /tmp, which another user could take first.
  const std::string state = UserFolder("XDG_STATE_HOME", ".local/state");
  if (state.empty()) return {};
  const std::string own = state + "/quilo";
  MakeFolders(own, 0700);
  return IsPrivateFolder(own) ? own : std::string();
}

InstanceGuard::InstanceGuard() = default;

InstanceGuard::~InstanceGuard() {
  m_server.reset();
  if (m_hMutex >= 0) ::close(m_hMutex);
}

int InstanceGuard::Acquire() {
  m_name = kInstanceName;
  const std::string folder = PrivateRuntimeFolder();
  if (folder.empty()) return 1;  // nowhere safe to meet: run unguarded
  const std::string base = folder + "/" + m_name;
  const int fd = ::open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool taken = fd >= 0 && errno == EWOULDBLOCK;
    if (fd >= 0) ::close(fd);
    if (taken) {
      AskFirstInstanceToRestore(base);
      return 0;
    }
    // Without the lock the socket is not ours to take over: hand over to an instance that
    // answers on it, or run unguarded.
    return AskFirstInstanceToRestore(base) ? 0 : 1;
  }
  m_hMutex = fd;
  if (!Listen(base)) {
    QMessageBox::critical(nullptr, QString::fromUtf8(text::kProduct),
                          QString::fromUtf8(text::kInstanceListenFailed));
    return 0;
  }
  return 1;
}

bool InstanceGuard::AskFirstInstanceToRestore(const std::string& socket_path) {
  // A first instance that is not listening yet has no window to show: end silently.
  return SendRequest(socket_path, kRestoreRequest);
}

bool InstanceGuard::Listen(const std::string& socket_path) {
  m_server = std::make_unique<RequestListener>();
  // Only the lock holder gets here, so a socket left by an instance that died is stale. A peer
  // hands over one short line; one that sends more, or nothing for a second, is dropped.
  return m_server->Listen(socket_path, [this](std::string_view line) {
    if (line == kRestoreRequest && m_restore) m_restore();
  });
}

}  // namespace quilo
