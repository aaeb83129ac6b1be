// The cap of a video server's reply frame, through a real session on the loopback
// interface: a frame of exactly the cap is read whole, one byte more is refused before
// anything of it is allocated or read. (The fuzz target checks the cap for any bytes;
// this holds it where only CTest runs.)

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "gateway/archivenavigator.h"
#include "gateway/logger.h"
#include "gateway/navigationrequest.h"
#include "gateway/vipprotocol.h"
#include "support/loopbacklistener.h"

namespace {

// Plays the video server for one session: accepts, sends `served`, ends its sending
// side and takes what the navigator sends until it closes.
void ServeOnce(testsupport::LoopbackListener& listener, std::string served) {
  testsupport::LoopbackPeer connection = listener.Accept();
  if (!connection.ok()) return;
  connection.SendAll(served);  // stops early when the navigator refused the frame
  connection.ShutdownSending();
  connection.ReceiveUntilClosed();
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
    testsupport::LoopbackListener listener;
    ASSERT_TRUE(listener.ok());
    // "206" and its NUL accept the login; then the reply frame to the command.
    std::string served("206", 4);
    const FrameHeader header = EncodeFrameHeader(test.length, kCommandFrameType);
    served.append(header.begin(), header.end());
    served.append(static_cast<size_t>(test.length), 'r');
    std::thread server(ServeOnce, std::ref(listener), std::move(served));

    NavigationRequest request;
    request.server_name = "127.0.0.1:" + std::to_string(listener.port());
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
