// The instances' channel: a local socket that takes one bounded request per peer and answers it.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QSocketNotifier;

namespace quilo {

// Listens on a local (AF_UNIX) stream socket in the event loop of the thread that made it. Each
// peer sends one request of at most kMaxRequest bytes, its end (kRequestEnd) included; the
// request goes to the handler, whose answer goes back before the peer is dropped. A peer that
// sends more, closes first (it has given up waiting) or stays silent for kPeerTimeoutMs is
// dropped unanswered. A launch sends its request as it connects, so a peer has it all by the
// time it is accepted. At most
// kMaxPeers are served at a time, and none is accepted while the process has fewer than
// kSpareDescriptors descriptors left: the others wait in the socket's backlog, costing nothing.
// Built on the system's sockets rather than on a network library, so that the program maps none
// at start-up.
class RequestListener final : public QObject {
 public:
  static constexpr std::size_t kMaxRequest = 512 * 1024;
  static constexpr std::string_view kRequestEnd{"\0\0", 2};
  static constexpr int kPeerTimeoutMs = 500;
  static constexpr int kMaxPeers = 32;
  static constexpr int kSpareDescriptors = 32;
  // How long accepting pauses when the process is short of descriptors.
  static constexpr int kDescriptorPauseMs = 250;

  using Handler = std::function<std::string(std::string_view request)>;

  RequestListener();
  ~RequestListener() override;
  RequestListener(const RequestListener&) = delete;
  RequestListener& operator=(const RequestListener&) = delete;

  // Listens at path, for this user alone; whatever is at path is removed first (only the holder
  // of the instance lock calls this), and the socket is removed again when the listener goes.
  // False when the socket cannot be made.
  bool Listen(const std::string& path, Handler handler);

  // Peers being served now.
  int peers() const { return peers_; }

 private:
  void AcceptAll();
  void PeerDone();
  void PauseAccepting(int ms);

  int fd_ = -1;
  std::string path_;
  unsigned long inode_ = 0;  // of the socket made at path_, so that only it is removed
  int peers_ = 0;
  std::unique_ptr<QSocketNotifier> notifier_;
  QTimer resume_;
  Handler handler_;
};

// What came of asking the listener at a path.
struct ChannelAnswer {
  enum Outcome {
    kAnswered,  // the answer is in reply
    kNobody,    // nothing listens there
    kNoAnswer,  // a listener took the connection but gave no answer in time
  };
  Outcome outcome;
  std::string reply;
};

// Connects to the listener at path, sends request (which ends with kRequestEnd) and waits for
// its answer, all within limit.
ChannelAnswer AskListener(const std::string& path, std::string_view request,
                          std::chrono::milliseconds limit);

}  // namespace quilo
