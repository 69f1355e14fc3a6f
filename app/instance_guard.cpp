// The single-instance guard: the locked folder, the listening socket, a later launch's request.
#include "app/instance_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QMessageBox>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/local_channel.h"
#include "app/user_folders.h"
#include "platform/posix/text_file.h"
#include "res/launch_texts.h"
#include "res/texts.h"

namespace quilo {
namespace {

constexpr char kInstanceName[] = "quilo";
constexpr char kSocketName[] = "socket";
constexpr std::string_view kRaise = "raise";
constexpr std::string_view kToken = "token=";
constexpr std::string_view kOpen = "open=";
// The answers, each sent with a '\n'.
constexpr std::string_view kTaken = "ok";
constexpr std::string_view kBusy = "busy";
constexpr std::string_view kRefused = "refused";

bool IsPrivate(const struct stat& st) {
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && IsPrivate(st);
}

// The folder name inside parent, made when missing; empty unless it is private.
std::string OwnFolder(const std::string& parent, const std::string& name) {
  const std::string own = parent + "/" + name;
  MakeFolders(own, 0700);
  return IsPrivateFolder(own) ? own : std::string();
}

void Report(const char* text) { std::fputs(text, stderr); }

}  // namespace

std::string EncodeLaunch(const LaunchRequest& request) {
  std::string bytes;
  const auto field = [&bytes](std::string_view key, std::string_view value) {
    bytes.append(key).append(value).push_back('\0');
  };
  field(kRaise, {});
  if (!request.token.empty()) field(kToken, request.token);
  for (const std::string& file : request.files) field(kOpen, file);
  bytes.push_back('\0');
  return bytes;
}

std::optional<LaunchRequest> DecodeLaunch(std::string_view bytes) {
  if (bytes.size() < 2 || bytes.substr(bytes.size() - 2) != std::string_view("\0\0", 2)) {
    return std::nullopt;
  }
  bytes.remove_suffix(1);
  LaunchRequest request;
  bool first = true;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\0');
    const std::string_view field = bytes.substr(0, end);
    bytes.remove_prefix(end + 1);
    if (first) {
      if (field != kRaise) return std::nullopt;
      first = false;
    } else if (field.substr(0, kToken.size()) == kToken) {
      request.token = field.substr(kToken.size());
    } else if (field.substr(0, kOpen.size()) == kOpen && field.size() > kOpen.size()) {
      if (request.files.size() == kMaxLaunchFiles) return std::nullopt;
      request.files.emplace_back(field.substr(kOpen.size()));
    } else {
      return std::nullopt;
    }
  }
  if (first) return std::nullopt;
  return request;
}

std::string InstanceFolder(const std::string& name) {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && IsPrivateFolder(runtime)) {
    if (std::string own = OwnFolder(runtime, name); !own.empty()) return own;
  }
  // Never a name in a shared folder such as /tmp, which another user could take first.
  const std::string state = UserFolder("XDG_STATE_HOME", ".local/state");
  return state.empty() ? std::string() : OwnFolder(state, name);
}

InstanceGuard::InstanceGuard() = default;

InstanceGuard::~InstanceGuard() {
  // The socket goes before the lock: a launch that takes the lock next finds the name free.
  m_server.reset();
  if (m_hMutex >= 0) ::close(m_hMutex);
}

int InstanceGuard::Acquire(const LaunchRequest& launch) {
  m_name = kInstanceName;
  const std::string folder = InstanceFolder(m_name);
  if (folder.empty()) return 1;  // nowhere safe to meet: run unguarded
  const std::string socket_path = folder + "/" + kSocketName;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
  for (;;) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    // The folder that was checked, not one put in its place since.
    const bool opened = fd >= 0 && ::fstat(fd, &st) == 0 && IsPrivate(st);
    if (opened && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      m_hMutex = fd;
      break;
    }
    const bool taken = opened && errno == EWOULDBLOCK;
    if (fd >= 0) ::close(fd);
    // Without the lock the socket is not ours to take over: hand over to an instance that
    // answers on it, or run unguarded.
    if (!taken) return HandOver(socket_path, launch, deadline) ? 0 : 1;
    if (HandOver(socket_path, launch, deadline)) return 0;
    // The lock holder does not listen yet, or is leaving: it is waited for, and its lock taken
    // once it has gone.
    if (Clock::now() >= deadline) {
      Report(launch_text::kNoAnswer);
      m_exitCode = 1;
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  m_socketPath = socket_path;
  return 1;
}

int InstanceGuard::Listen() {
  if (m_socketPath.empty()) return 1;  // unguarded
  m_server = std::make_unique<RequestListener>();
  // Only the lock holder gets here, so a socket left by an instance that died is stale.
  if (m_server->Listen(m_socketPath,
                       [this](std::string_view request) { return Answer(request); })) {
    return 1;
  }
  m_server.reset();
  QMessageBox::critical(nullptr, QString::fromUtf8(text::kProduct),
                        QString::fromUtf8(text::kInstanceListenFailed));
  m_exitCode = 1;
  return 0;
}

bool InstanceGuard::HandOver(const std::string& socket_path, const LaunchRequest& launch,
                             Clock::time_point deadline) {
  const auto left = std::max(std::chrono::milliseconds(1),
                             std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()));
  const ChannelAnswer answer = AskListener(socket_path, EncodeLaunch(launch), left);
  if (answer.outcome == ChannelAnswer::kNobody) return false;
  if (answer.outcome == ChannelAnswer::kAnswered && answer.reply == kTaken) return true;
  Report(answer.outcome == ChannelAnswer::kNoAnswer ? launch_text::kNoAnswer
         : answer.reply == kBusy                    ? launch_text::kBusy
                                                    : launch_text::kRefused);
  m_exitCode = 1;
  return true;
}

std::string InstanceGuard::Answer(std::string_view request) {
  const std::optional<LaunchRequest> launch = DecodeLaunch(request);
  // Before the window exists and once it has gone there is nothing to raise or fill.
  const std::string_view answer = !launch                            ? kRefused
                                  : !m_handler || m_handler(*launch) ? kTaken
                                                                     : kBusy;
  return std::string(answer) + "\n";
}

}  // namespace quilo
