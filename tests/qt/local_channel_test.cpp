// The instances' channel: answered requests, peers that say too much or nothing, bounded peers.
#include "app/local_channel.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "app/instance_guard.h"
#include "tests/qt/qt_test_support.h"
#include "tests/temp_dir.h"

namespace quilo {
namespace {

using namespace std::chrono_literals;
using qt::test::WaitUntil;

const std::string kEnd(RequestListener::kRequestEnd);

// A socket that takes connections and never answers: a player that is stopped.
int Mute(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(::listen(fd, 16), 0);
  return fd;
}

// A peer of our own, to send what a launch never would.
int Connect(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  return fd;
}

// Whether the listener has closed the peer's connection unanswered (a read sees its end).
bool Closed(int fd) {
  char byte;
  return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

class LocalChannelTest : public ::testing::Test {
 protected:
  LocalChannelTest() {
    EXPECT_TRUE(listener.Listen(path, [this](std::string_view request) {
      requests.emplace_back(request);
      return "answer " + std::to_string(requests.size()) + "\n";
    }));
  }

  // Asks from another thread while this one runs the listener's loop.
  ChannelAnswer Ask(const std::string& request, std::chrono::milliseconds limit = 5s) {
    auto asked = std::async(std::launch::async, [&] { return AskListener(path, request, limit); });
    EXPECT_TRUE(WaitUntil([&] { return asked.wait_for(0s) == std::future_status::ready; }));
    return asked.get();
  }

  test::TempDir dir;
  const std::string path = dir / "socket";
  RequestListener listener;
  std::vector<std::string> requests;
};

TEST_F(LocalChannelTest, EachPeerIsAnsweredAndTheSocketGoesWithTheListener) {
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const ChannelAnswer first = Ask("raise" + kEnd);
  EXPECT_EQ(first.outcome, ChannelAnswer::kAnswered);
  EXPECT_EQ(first.reply, "answer 1");
  // Bytes after the end are not read; a request of any bytes but the end, up to the limit.
  const std::string big = "x" + std::string(RequestListener::kMaxRequest - 4, '\n') + "y";
  EXPECT_EQ(Ask(big + kEnd + "more").reply, "answer 2");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0], "raise" + kEnd);
  EXPECT_EQ(requests[1], big + kEnd);
  {
    RequestListener other;
    ASSERT_TRUE(other.Listen(dir / "other", [](std::string_view) { return "\n"; }));
  }
  EXPECT_NE(::lstat((dir / "other").c_str(), &st), 0) << "the socket stayed after a clean end";
}

TEST_F(LocalChannelTest, APeerThatSaysTooMuchOrNothingIsDroppedUnanswered) {
  const int talker = Connect(path);
  const std::string flood(RequestListener::kMaxRequest, 'x');
  std::size_t sent = 0;
  while (sent < flood.size()) {
    const ssize_t n =
        ::send(talker, flood.data() + sent, flood.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    ASSERT_TRUE(n > 0 || errno == EAGAIN);
    if (n > 0) sent += static_cast<std::size_t>(n);
    QCoreApplication::processEvents();  // the listener reads
  }
  const int silent = Connect(path);
  EXPECT_TRUE(WaitUntil([&] { return Closed(talker); }, 500));
  EXPECT_FALSE(Closed(silent));
  EXPECT_TRUE(WaitUntil([&] { return Closed(silent); }, 3000));
  EXPECT_TRUE(requests.empty());
  ::close(talker);
  ::close(silent);
  EXPECT_EQ(Ask("raise" + kEnd).outcome, ChannelAnswer::kAnswered);  // still listening
}

TEST_F(LocalChannelTest, PeersBeyondTheBoundWaitInTheBacklog) {
  std::vector<int> silent;
  for (int i = 0; i < 3 * RequestListener::kMaxPeers; ++i) silent.push_back(Connect(path));
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(listener.peers(), RequestListener::kMaxPeers);
  // A request behind them all is answered once they have been dropped in turn.
  const ChannelAnswer late = Ask("raise" + kEnd);
  EXPECT_EQ(late.outcome, ChannelAnswer::kAnswered);
  for (const int fd : silent) {
    EXPECT_TRUE(WaitUntil([&] { return Closed(fd); }, 3000));
    ::close(fd);
  }
}

TEST_F(LocalChannelTest, NoPeerIsTakenWhileDescriptorsRunShort) {
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);  // the lowest free number
  ASSERT_GE(lowest, 0);
  ::close(lowest);
  rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(lowest) + RequestListener::kSpareDescriptors;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  const ChannelAnswer refused = Ask("raise" + kEnd, 600ms);
  EXPECT_EQ(listener.peers(), 0);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_EQ(refused.outcome, ChannelAnswer::kNoAnswer);
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(Ask("raise" + kEnd).outcome, ChannelAnswer::kAnswered);
}

TEST(LocalChannel, NobodyNoAnswerAndALaterListener) {
  test::TempDir dir;
  const std::string path = dir / "socket";
  EXPECT_EQ(AskListener(path, "raise" + kEnd, 1s).outcome, ChannelAnswer::kNobody);
  const int mute = Mute(path);
  EXPECT_EQ(AskListener(path, "raise" + kEnd, 200ms).outcome, ChannelAnswer::kNoAnswer);
  ::close(mute);
  // A socket left behind, with no one on it.
  EXPECT_EQ(AskListener(path, "raise" + kEnd, 1s).outcome, ChannelAnswer::kNobody);
  RequestListener later;
  ASSERT_TRUE(later.Listen(path, [](std::string_view) { return "ok\n"; }));
  EXPECT_FALSE(
      RequestListener().Listen(dir / std::string(200, 'n'), [](std::string_view) { return "\n"; }));
}

TEST(LaunchRequest, PathsOfAnyBytesGoThroughAndNothingElseIsTaken) {
  const LaunchRequest launch{"wl-token", {"/m/a b\n.mp3", "/m/\xff\x81.txt", "/m/="}};
  const std::string bytes = EncodeLaunch(launch);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), kEnd);
  const auto back = DecodeLaunch(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->token, launch.token);
  EXPECT_EQ(back->files, launch.files);
  EXPECT_EQ(EncodeLaunch({}), "raise" + kEnd);

  std::string most = "raise";
  most.push_back('\0');
  for (std::size_t i = 0; i <= kMaxLaunchFiles; ++i) most += std::string("open=/f", 8);
  const std::string refused[] = {
      "",
      kEnd,
      "raise",                               // no end
      std::string("restore\0\0", 9),         // another verb
      std::string("raise\0what=1\0\0", 15),  // an unknown field
      std::string("raise\0open=\0\0", 13),   // an empty path
      most + '\0',                           // one file too many
  };
  for (const std::string& bytes : refused) EXPECT_FALSE(DecodeLaunch(bytes)) << bytes;
}

}  // namespace
}  // namespace quilo
