// The cap of a video server's reply frame, through a real session on the loopback
// interface: a frame of exactly the cap is read whole, one byte more is refused before
// anything of it is allocated or read. (The fuzz target checks the cap for any bytes;
// this holds it where only CTest runs.)

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

#include "gateway/archivenavigator.h"
#include "gateway/logger.h"
#include "gateway/navigationrequest.h"
#include "gateway/vipprotocol.h"

namespace {

// A listening socket on a free loopback port.
struct Listener {
  Listener() {
    socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ok = socket >= 0 && ::bind(socket, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
         ::listen(socket, 4) == 0 &&
         ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    port = ntohs(address.sin_port);
  }
  ~Listener() {
    if (socket >= 0) ::close(socket);
  }
  int socket = -1;
  uint16_t port = 0;
  bool ok = false;
};

// Plays the video server for one session: accepts, sends `served`, ends its sending
// side and takes what the navigator sends until it closes.
void ServeOnce(int listener, std::string served) {
  const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (connection < 0) return;
  std::string_view rest = served;
  while (!rest.empty()) {
    const ssize_t sent = ::send(connection, rest.data(), rest.size(), MSG_NOSIGNAL);
    if (sent <= 0) break;  // the navigator stopped reading: it refused the frame
    rest.remove_prefix(static_cast<size_t>(sent));
  }
  ::shutdown(connection, SHUT_WR);
  char discarded[512];
  while (::recv(connection, discarded, sizeof discarded, 0) > 0) {
  }
  ::close(connection);
}

TEST(ReplyFrameTest, AFrameOfTheCapIsReadWholeAndOneByteMoreIsRefused) {
  const SessionLimits limits;
  ASSERT_EQ(limits.replyFrameCap, 1 << 20);  // 1 MiB, as the fuzz target states it too
  const struct {
    int32_t length;
    bool readWhole;
  } cases[] = {{1, true}, {limits.replyFrameCap, true}, {limits.replyFrameCap + 1, false}};
  for (const auto& test : cases) {
    SCOPED_TRACE("frame length " + std::to_string(test.length));
    Listener listener;
    ASSERT_TRUE(listener.ok);
    // "206" and its NUL accept the login; then the reply frame to the command.
    std::string served("206", 4);
    const FrameHeader header = EncodeFrameHeader(test.length, kCommandFrameType);
    served.append(header.begin(), header.end());
    served.append(static_cast<size_t>(test.length), 'r');
    std::thread server(ServeOnce, listener.socket, std::move(served));

    NavigationRequest request;
    request.server_name = "127.0.0.1:" + std::to_string(listener.port);
    request.sender_name = "camera";
    request.login = "login";
    request.password = "password";
    request.command = 5;
    const LogPaths logPaths = LogPathsIn("/nonexistent");  // no log is written
    CLogger gatewayLog(logPaths.gateway);
    {
      CArchiveNavigator navigator(gatewayLog, logPaths, limits);
      navigator.Init(request);
      testing::internal::CaptureStdout();  // the status line the viewer would get
      const bool attached = navigator.OpenArchiveStream(false);
      EXPECT_EQ(testing::internal::GetCapturedStdout().substr(0, 3), "200");
      ASSERT_TRUE(attached);
      navigator.ChangeDirection();
      EXPECT_EQ(navigator.ReplyReadWhole(), test.readWhole);
      EXPECT_EQ(navigator.ReplyLength(), test.readWhole ? static_cast<size_t>(test.length) : 0u);
    }
    server.join();
  }
}

}  // namespace
