// RequestListener and SendRequest on AF_UNIX stream sockets, driven by socket notifiers.
#include "app/local_channel.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <optional>

namespace quilo {
namespace {

std::optional<sockaddr_un> AddressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

// One connected peer: what it has sent so far, until its line is complete, it sends too much,
// it closes or its time is up. It deletes itself when done.
class Peer final : public QObject {
 public:
  Peer(int fd, QObject* parent, const std::function<void(std::string_view)>& handler)
      : QObject(parent), fd_(fd), notifier_(fd, QSocketNotifier::Read), handler_(handler) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
    timeout_.setSingleShot(true);
    QObject::connect(&timeout_, &QTimer::timeout, this, [this] { Drop(); });
    timeout_.start(RequestListener::kPeerTimeoutMs);
  }
  ~Peer() override { ::close(fd_); }

 private:
  void Read() {
    char bytes[RequestListener::kMaxRequest];
    const ssize_t n = ::recv(fd_, bytes, RequestListener::kMaxRequest - line_.size(), 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) return Drop();
    line_.append(bytes, static_cast<std::size_t>(n));
    if (const auto end = line_.find('\n'); end != std::string::npos) {
      Drop();
      handler_(std::string_view(line_).substr(0, end + 1));
    } else if (line_.size() >= RequestListener::kMaxRequest) {
      Drop();
    }
  }

  void Drop() {
    notifier_.setEnabled(false);
    timeout_.stop();
    deleteLater();
  }

  int fd_;
  QSocketNotifier notifier_;
  QTimer timeout_;
  std::string line_;
  const std::function<void(std::string_view)>& handler_;
};

}  // namespace

RequestListener::RequestListener() = default;

RequestListener::~RequestListener() {
  notifier_.reset();
  if (fd_ >= 0) ::close(fd_);
}

bool RequestListener::Listen(const std::string& path,
                             std::function<void(std::string_view line)> handler) {
  const auto address = AddressOf(path);
  if (!address) return false;
  fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd_ < 0) return false;
  ::unlink(path.c_str());
  // The folder is private already; the socket is the user's alone too.
  if (::bind(fd_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      ::chmod(path.c_str(), 0600) != 0 || ::listen(fd_, SOMAXCONN) != 0) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  handler_ = std::move(handler);
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { AcceptAll(); });
  return true;
}

void RequestListener::AcceptAll() {
  for (;;) {
    const int peer = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (peer < 0) return;  // none waiting (or one that left already)
    new Peer(peer, this, handler_);
  }
}

bool SendRequest(const std::string& path, std::string_view request) {
  const auto address = AddressOf(path);
  if (!address) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // A full backlog makes the connection wait, a second at most: ample for a listening instance.
  const timeval limit{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  const bool sent =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0 &&
      ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
          static_cast<ssize_t>(request.size());
  ::close(fd);
  return sent;
}

}  // namespace quilo
