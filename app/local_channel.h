// The instances' channel: a local socket that takes one short request line per connection.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QSocketNotifier;

namespace quilo {

// Listens on a local (AF_UNIX) stream socket in the event loop of the thread that made it. Each
// peer may send one line of at most kMaxRequest bytes, its '\n' included; the line goes to the
// handler and the peer is dropped, as is a peer that sends more, closes first or stays silent
// for kPeerTimeoutMs. Built on the system's sockets rather than on a network library, so that
// the program maps none at start-up.
class RequestListener final : public QObject {
 public:
  static constexpr std::size_t kMaxRequest = 256;
  static constexpr int kPeerTimeoutMs = 1000;

  RequestListener();
  ~RequestListener() override;
  RequestListener(const RequestListener&) = delete;
  RequestListener& operator=(const RequestListener&) = delete;

  // Listens at path, for this user alone; whatever is at path is removed first (only the holder
  // of the instance lock calls this). False when the socket cannot be made.
  bool Listen(const std::string& path, std::function<void(std::string_view line)> handler);

 private:
  void AcceptAll();

  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void(std::string_view)> handler_;
};

// Connects to the listener at path, sends request and closes; false when nothing listens there
// or the request cannot be handed over within a second.
bool SendRequest(const std::string& path, std::string_view request);

}  // namespace quilo
