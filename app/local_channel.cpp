// RequestListener and AskListener on AF_UNIX stream sockets, driven by socket notifiers.
#include "app/local_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

namespace quilo {
namespace {

using Clock = std::chrono::steady_clock;

// The longest answer a listener gives, its '\n' included.
constexpr std::size_t kMaxReply = 64;

std::optional<sockaddr_un> AddressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

// Whether the process has fewer than kSpareDescriptors descriptors left: the lowest free number
// is that close to the limit (every number below it is taken).
bool ShortOfDescriptors(int any_fd) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
  const int lowest = ::fcntl(any_fd, F_DUPFD_CLOEXEC, 0);
  if (lowest < 0) return true;
  ::close(lowest);
  return static_cast<rlim_t>(lowest) + RequestListener::kSpareDescriptors >= limit.rlim_cur;
}

// One connected peer: what it has sent so far, until its request is complete, it sends too
// much, it closes or its time is up. It deletes itself when done.
class Peer final : public QObject {
 public:
  Peer(int fd, QObject* parent, const RequestListener::Handler& handler, std::function<void()> done)
      : QObject(parent),
        fd_(fd),
        notifier_(fd, QSocketNotifier::Read),
        handler_(handler),
        done_(std::move(done)) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
    timeout_.setSingleShot(true);
    QObject::connect(&timeout_, &QTimer::timeout, this, [this] { Drop(); });
    timeout_.start(RequestListener::kPeerTimeoutMs);
  }
  ~Peer() override {
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  void Read() {
    if (dropped_) return;
    constexpr std::size_t kChunk = 64 * 1024;
    const std::size_t before = request_.size();
    const std::size_t room = std::min(kChunk, RequestListener::kMaxRequest - before);
    request_.resize(before + room);
    const ssize_t n = ::recv(fd_, request_.data() + before, room, 0);
    request_.resize(before + static_cast<std::size_t>(n > 0 ? n : 0));
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) return Drop();
    // The end may straddle the previous read.
    const std::size_t from = before > 0 ? before - 1 : 0;
    if (const auto end = request_.find(RequestListener::kRequestEnd, from);
        end != std::string::npos) {
      // A launch that has stopped waiting (this player was stopped) has said so on its standard
      // error: what it asked is not done behind its back.
      pollfd hangup{fd_, POLLRDHUP, 0};
      if (::poll(&hangup, 1, 0) > 0 && (hangup.revents & (POLLRDHUP | POLLHUP)) != 0) {
        return Drop();
      }
      const std::string reply =
          handler_(std::string_view(request_).substr(0, end + RequestListener::kRequestEnd.size()));
      // A few bytes into an empty socket buffer: never blocks, and a peer gone does not matter.
      ::send(fd_, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      Drop();
    } else if (request_.size() >= RequestListener::kMaxRequest) {
      Drop();
    }
  }

  void Drop() {
    if (dropped_) return;
    dropped_ = true;
    notifier_.setEnabled(false);
    timeout_.stop();
    // The descriptor is free at once for the next peer, not when this object goes.
    ::close(fd_);
    fd_ = -1;
    done_();
    deleteLater();
  }

  int fd_;
  QSocketNotifier notifier_;
  QTimer timeout_;
  std::string request_;
  const RequestListener::Handler& handler_;
  std::function<void()> done_;
  bool dropped_ = false;
};

}  // namespace

RequestListener::RequestListener() {
  resume_.setSingleShot(true);
  QObject::connect(&resume_, &QTimer::timeout, this, [this] { AcceptAll(); });
}

RequestListener::~RequestListener() {
  notifier_.reset();
  if (fd_ < 0) return;
  ::close(fd_);
  // A clean exit leaves nothing behind; a socket that has replaced ours is not ours to remove.
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == inode_) {
    ::unlink(path_.c_str());
  }
}

bool RequestListener::Listen(const std::string& path, Handler handler) {
  const auto address = AddressOf(path);
  if (!address) return false;
  fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd_ < 0) return false;
  ::unlink(path.c_str());
  struct stat st {};
  // The folder is private already; the socket is the user's alone too.
  if (::bind(fd_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      ::chmod(path.c_str(), 0600) != 0 || ::lstat(path.c_str(), &st) != 0 ||
      ::listen(fd_, SOMAXCONN) != 0) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  path_ = path;
  inode_ = st.st_ino;
  handler_ = std::move(handler);
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { AcceptAll(); });
  return true;
}

void RequestListener::AcceptAll() {
  if (resume_.isActive()) return;
  notifier_->setEnabled(true);
  while (peers_ < kMaxPeers) {
    // Take no connection that would leave the player without descriptors of its own (files to
    // play, the bus, the display): it waits in the backlog until some are free again.
    if (ShortOfDescriptors(fd_)) return PauseAccepting(kDescriptorPauseMs);
    const int peer = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (peer < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        PauseAccepting(kDescriptorPauseMs);
      }
      return;  // none waiting (or one that left already)
    }
    ++peers_;
    new Peer(peer, this, handler_, [this] { PeerDone(); });
  }
  // Full: the listening socket stays readable, so it is not watched until a peer is done.
  notifier_->setEnabled(false);
}

// A peer's descriptor has come free: waiting peers are taken again (the shortage is looked at
// anew; one of other descriptors pauses accepting again).
void RequestListener::PeerDone() {
  --peers_;
  resume_.stop();
  if (notifier_) notifier_->setEnabled(true);
}

void RequestListener::PauseAccepting(int ms) {
  notifier_->setEnabled(false);
  resume_.start(ms);
}

ChannelAnswer AskListener(const std::string& path, std::string_view request,
                          std::chrono::milliseconds limit) {
  const auto address = AddressOf(path);
  if (!address) return {ChannelAnswer::kNobody, {}};
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return {ChannelAnswer::kNobody, {}};
  const auto deadline = Clock::now() + limit;
  const auto wait = [&](short events) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, events, 0};
    return ::poll(&p, 1, static_cast<int>(left.count())) > 0;
  };
  ChannelAnswer answer{ChannelAnswer::kNoAnswer, {}};
  // A full backlog refuses a non-blocking connection for now: it is tried again until the end.
  while (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
    if (errno != EAGAIN && errno != EINTR) {
      ::close(fd);
      return {ChannelAnswer::kNobody, {}};
    }
    if (Clock::now() >= deadline) {
      ::close(fd);
      return answer;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::size_t sent = 0;
  while (sent < request.size()) {
    const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (!wait(POLLOUT)) break;
    } else {
      break;
    }
  }
  std::string reply;
  while (sent == request.size() && reply.size() < kMaxReply) {
    char bytes[kMaxReply];
    const ssize_t n = ::recv(fd, bytes, kMaxReply - reply.size(), 0);
    if (n > 0) {
      reply.append(bytes, static_cast<std::size_t>(n));
      if (const auto end = reply.find('\n'); end != std::string::npos) {
        answer = {ChannelAnswer::kAnswered, reply.substr(0, end)};
        break;
      }
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (!wait(POLLIN)) break;
    } else {
      break;  // dropped unanswered
    }
  }
  ::close(fd);
  return answer;
}

}  // namespace quilo
