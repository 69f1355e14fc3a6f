// The single-instance guard: the lock file, the listening socket, a later launch's request.
#include "app/instance_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <cerrno>
#include <cstdlib>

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
  const std::string own = "/tmp/quilo-" + std::to_string(::getuid());
  ::mkdir(own.c_str(), 0700);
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
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool taken = errno == EWOULDBLOCK;
    ::close(fd);
    if (taken) {
      AskFirstInstanceToRestore(base);
      return 0;
    }
  } else if (fd >= 0) {
    m_hMutex = fd;
  }
  if (!Listen(base)) {
    QMessageBox::critical(nullptr, QString::fromUtf8(text::kProduct),
                          QString::fromUtf8(text::kInstanceListenFailed));
    return 0;
  }
  return 1;
}

void InstanceGuard::AskFirstInstanceToRestore(const std::string& socket_path) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromLocal8Bit(socket_path));
  // A first instance that is not listening yet has no window to show: end silently.
  if (!socket.waitForConnected(1000)) return;
  socket.write(kRestoreRequest);
  socket.waitForBytesWritten(1000);
  socket.disconnectFromServer();
}

bool InstanceGuard::Listen(const std::string& socket_path) {
  const QString name = QString::fromLocal8Bit(socket_path);
  m_server = std::make_unique<QLocalServer>();
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  // Only the lock holder gets here, so a socket left by an instance that died is stale.
  QLocalServer::removeServer(name);
  if (!m_server->listen(name)) return false;
  QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] {
    while (QLocalSocket* peer = m_server->nextPendingConnection()) {
      QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
      QObject::connect(peer, &QLocalSocket::readyRead, peer, [this, peer] {
        if (!peer->canReadLine()) return;
        if (peer->readLine(64) == kRestoreRequest && m_restore) m_restore();
        peer->disconnectFromServer();
      });
    }
  });
  return true;
}

}  // namespace quilo
