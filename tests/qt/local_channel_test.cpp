// The instances' channel: one short line per connection, peers that say too much or nothing.
#include "app/local_channel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/qt/qt_test_support.h"
#include "tests/temp_dir.h"

namespace quilo {
namespace {

using qt::test::WaitUntil;

// A peer of our own, to send what SendRequest never would.
int Connect(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  return fd;
}

// Whether the listener has closed the peer's connection (a read sees its end).
bool Closed(int fd) {
  char byte;
  return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

class LocalChannelTest : public ::testing::Test {
 protected:
  LocalChannelTest() {
    EXPECT_TRUE(listener.Listen(path, [this](std::string_view line) { lines.emplace_back(line); }));
  }

  test::TempDir dir;
  const std::string path = dir / "socket";
  RequestListener listener;
  std::vector<std::string> lines;
};

TEST_F(LocalChannelTest, EachPeerHandsOverOneLine) {
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(SendRequest(path, "restore\n"));
  EXPECT_TRUE(SendRequest(path, "restore\nand more\n"));
  ASSERT_TRUE(WaitUntil([&] { return lines.size() == 2; }));
  EXPECT_EQ(lines[0], "restore\n");
  EXPECT_EQ(lines[1], "restore\n");  // the rest of a peer's bytes are not read
}

TEST_F(LocalChannelTest, APeerThatSaysTooMuchOrNothingIsDropped) {
  const int talker = Connect(path);
  const std::string flood(RequestListener::kMaxRequest, 'x');
  ASSERT_EQ(::send(talker, flood.data(), flood.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(flood.size()));
  const int silent = Connect(path);
  EXPECT_TRUE(WaitUntil([&] { return Closed(talker); }, 500));
  EXPECT_FALSE(Closed(silent));
  EXPECT_TRUE(WaitUntil([&] { return Closed(silent); }, 3000));
  EXPECT_TRUE(lines.empty());
  ::close(talker);
  ::close(silent);
  EXPECT_TRUE(SendRequest(path, "restore\n"));  // still listening
  EXPECT_TRUE(WaitUntil([&] { return lines.size() == 1; }));
}

TEST(LocalChannel, ALaterListenerTakesTheNameAndNoListenerRefuses) {
  test::TempDir dir;
  const std::string path = dir / "socket";
  EXPECT_FALSE(SendRequest(path, "restore\n"));
  {
    RequestListener first;
    ASSERT_TRUE(first.Listen(path, [](std::string_view) {}));
  }
  EXPECT_FALSE(SendRequest(path, "restore\n"));  // a socket left behind, with no one on it
  std::vector<std::string> lines;
  RequestListener second;
  ASSERT_TRUE(second.Listen(path, [&](std::string_view line) { lines.emplace_back(line); }));
  EXPECT_TRUE(SendRequest(path, "restore\n"));
  EXPECT_TRUE(WaitUntil([&] { return lines.size() == 1; }));
  EXPECT_FALSE(RequestListener().Listen(dir / std::string(200, 'n'), [](std::string_view) {}));
}

}  // namespace
}  // namespace quilo
