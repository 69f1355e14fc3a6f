// The single-instance guard that keeps the player to one running instance per user.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quilo {

class RequestListener;

// What a launch asks of the instance that runs: its window raised, and files added and played.
struct LaunchRequest {
  std::string token;               // the desktop's activation token for the raise; may be empty
  std::vector<std::string> files;  // absolute paths, in the order given
};

// The most files one launch hands over; the channel's byte limit bounds their names together.
inline constexpr std::size_t kMaxLaunchFiles = 1000;

// A request as the channel carries it: NUL-ended fields, then an empty one. Paths may hold any
// byte but NUL.
std::string EncodeLaunch(const LaunchRequest& request);
// Empty when bytes are no launch request.
std::optional<LaunchRequest> DecodeLaunch(std::string_view bytes);

// Keeps the player to one running instance per user. The first instance holds an exclusive lock
// on the instance's own folder in the user's private runtime folder: a folder that holds the
// socket cannot be removed from under it, and the system drops the lock when the process ends,
// however it ends. In that folder the first instance listens on a local socket, through which a
// later launch hands over its request and waits for the answer.
class InstanceGuard {
 public:
  // How long a later launch waits for the running instance to take its request.
  static constexpr int kAnswerTimeoutMs = 5000;

  InstanceGuard();
  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  // 1 when this process is the only instance (or has nowhere safe to meet others, and runs
  // unguarded); 0 when it must end: another instance runs and took the request (exit code 0), or
  // it could not be asked or refused (exit code 1, reported). Needs neither Qt nor a display:
  // a launch that hands over its files needs none.
  int Acquire(const LaunchRequest& launch);
  // Once Qt runs, the only instance listens for later launches, which wait for it meanwhile: 1,
  // or 0 when listening failed (reported in a box, exit code 1).
  int Listen();
  int exitCode() const { return m_exitCode; }

  // What a later launch's request runs: true when the player took it, false when it cannot now
  // (a box or dialog is open). Until it is set, requests are answered and ignored.
  void SetRequestHandler(std::function<bool(const LaunchRequest&)> handler) {
    m_handler = std::move(handler);
  }

  int m_hMutex = -1;   // the locked folder's descriptor while this instance holds the lock
  std::string m_name;  // the instance name: the name of its folder

 private:
  using Clock = std::chrono::steady_clock;

  // Hands launch over to the listener at socket_path by the deadline: true when one took the
  // connection (what went wrong is reported and sets the exit code), false when none listens.
  bool HandOver(const std::string& socket_path, const LaunchRequest& launch,
                Clock::time_point deadline);
  std::string Answer(std::string_view request);

  std::string m_socketPath;  // where the only instance listens; empty when unguarded
  std::unique_ptr<RequestListener> m_server;
  std::function<bool(const LaunchRequest&)> m_handler;
  int m_exitCode = 0;
};

// The instances' meeting place, named name: a folder name in the user's private runtime folder
// (XDG_RUNTIME_DIR), or without one a folder name of the user's state folder ($XDG_STATE_HOME,
// ~/.local/state); made when missing, and checked to be a folder of this user that nobody else
// may enter. Empty when there is none.
std::string InstanceFolder(const std::string& name);

}  // namespace quilo
