// The connection the gateway holds to a video server, against a peer on the loopback
// interface: every wait ends by the caller's bound, receiving never blocks, and the
// end of the connection reads the same whether the peer closed or reset it, while the
// connection remembers a reset.

#include "platform/tcpconnection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/loopbacklistener.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

using platform::ReceiveMode;
using platform::ReceiveResult;
using platform::WaitResult;
using namespace std::chrono_literals;

// A bound that only a broken connection reaches; nothing here is timed by it.
constexpr std::chrono::milliseconds kLongWait = 10s;
// The wait on a peer that stays silent.
constexpr std::chrono::milliseconds kShortWait = 100ms;

platform::Ipv4Address Loopback() { return platform::DottedAddress("127.0.0.1").value(); }

// Wine reads a reset that a receive meets as the end of the connection and keeps no
// trace of it, where Windows itself answers WSAECONNRESET; there only a send tells it.
bool ReceiveTellsAReset() {
#if defined(_WIN32)
  const HMODULE system = ::GetModuleHandleW(L"ntdll.dll");
  return system == nullptr || ::GetProcAddress(system, "wine_get_version") == nullptr;
#else
  return true;
#endif
}

// What ReceiveNow gave: its result and the bytes.
struct Received {
  ReceiveResult result;
  std::string bytes;
};

Received ReceiveNow(platform::TcpConnection& connection, ReceiveMode mode) {
  char buffer[64];
  size_t count = 0;
  const ReceiveResult result = connection.ReceiveNow(buffer, sizeof buffer, mode, &count);
  return {result, result == ReceiveResult::kReceived ? std::string(buffer, count) : ""};
}

class TcpConnectionTest : public ::testing::Test {
 protected:
  // Connects `connection_` to the listener and accepts its other end as `peer_`.
  void SetUp() override {
    ASSERT_TRUE(listener_.ok());
    ASSERT_TRUE(connection_.Connect(Loopback(), listener_.port(), kLongWait, kLongWait));
    EXPECT_TRUE(connection_.IsOpen());
    peer_ = listener_.Accept();
    ASSERT_TRUE(peer_.ok());
  }

  testsupport::LoopbackListener listener_;
  platform::TcpConnection connection_;
  testsupport::LoopbackPeer peer_;
};

// Nothing is there until the peer sends; a peek leaves what came for the next receive.
TEST_F(TcpConnectionTest, ReceivesOnlyWhatArrivedAndPeeksWithoutTaking) {
  EXPECT_EQ(ReceiveNow(connection_, ReceiveMode::kTake).result, ReceiveResult::kNothingYet);
  EXPECT_EQ(ReceiveNow(connection_, ReceiveMode::kPeek).result, ReceiveResult::kNothingYet);
  EXPECT_EQ(connection_.WaitReadable(kShortWait), WaitResult::kTimedOut);

  ASSERT_TRUE(peer_.SendAll("206"));
  ASSERT_EQ(connection_.WaitReadable(kLongWait), WaitResult::kReady);
  const Received peeked = ReceiveNow(connection_, ReceiveMode::kPeek);
  EXPECT_EQ(peeked.result, ReceiveResult::kReceived);
  EXPECT_EQ(peeked.bytes, "206");
  EXPECT_EQ(connection_.WaitReadable(kShortWait), WaitResult::kReady);  // still there
  const Received taken = ReceiveNow(connection_, ReceiveMode::kTake);
  EXPECT_EQ(taken.result, ReceiveResult::kReceived);
  EXPECT_EQ(taken.bytes, "206");
  EXPECT_EQ(ReceiveNow(connection_, ReceiveMode::kTake).result, ReceiveResult::kNothingYet);
  EXPECT_EQ(connection_.WaitReadable(kShortWait), WaitResult::kTimedOut);
}

TEST_F(TcpConnectionTest, SendsWholeAndEndsItsSendingSide) {
  const std::string_view request("login\0password\0", 15);
  EXPECT_EQ(connection_.Send(request), static_cast<std::int64_t>(request.size()));
  connection_.ShutdownSending();
  EXPECT_EQ(peer_.ReceiveUntilClosed(), request);
  // The receiving side stays open after the sending side ended.
  ASSERT_TRUE(peer_.SendAll("after"));
  ASSERT_EQ(connection_.WaitReadable(kLongWait), WaitResult::kReady);
  EXPECT_EQ(ReceiveNow(connection_, ReceiveMode::kTake).bytes, "after");
}

// The end of the connection wakes a wait and reads as closed, after the bytes sent
// before it. A peer that aborts the connection, or closes it with bytes it never read,
// resets it instead: that reads as closed too, and PeerReset tells it apart, also when
// a send was the call that met the reset and the receive after it found only the end.
TEST(TcpConnectionEndTest, ThePeersCloseOrResetReadsAsClosed) {
  enum class Ending { kClose, kCloseWithUnreadBytes, kAbort };
  enum class FirstCall { kReceive, kSend };
  const struct {
    const char* what;
    Ending ending;
    FirstCall firstCall;
    bool reset;
  } cases[] = {
      {"close", Ending::kClose, FirstCall::kReceive, false},
      {"close with unread bytes", Ending::kCloseWithUnreadBytes, FirstCall::kReceive, true},
      {"abort, then a receive", Ending::kAbort, FirstCall::kReceive, true},
      {"abort, then a send", Ending::kAbort, FirstCall::kSend, true},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    testsupport::LoopbackListener listener;
    ASSERT_TRUE(listener.ok());
    platform::TcpConnection connection;
    ASSERT_TRUE(connection.Connect(Loopback(), listener.port(), kLongWait, kLongWait));
    testsupport::LoopbackPeer peer = listener.Accept();
    ASSERT_TRUE(peer.ok());
    switch (test.ending) {
      case Ending::kClose:
        ASSERT_TRUE(peer.SendAll("last"));
        peer.Close();
        break;
      case Ending::kCloseWithUnreadBytes:
        ASSERT_EQ(connection.Send("unread"), 6);
        ASSERT_TRUE(peer.WaitReadable());  // unread when the peer closes
        peer.Close();
        break;
      case Ending::kAbort:
        peer.Reset();
        break;
    }

    ASSERT_EQ(connection.WaitReadable(kLongWait), WaitResult::kReady);
    EXPECT_FALSE(connection.PeerReset()) << "told before any call met the reset";
    if (test.ending == Ending::kClose) {
      EXPECT_EQ(ReceiveNow(connection, ReceiveMode::kTake).bytes, "last");
      ASSERT_EQ(connection.WaitReadable(kLongWait), WaitResult::kReady);
    }
    if (test.firstCall == FirstCall::kSend) {
      EXPECT_EQ(connection.Send("late"), -1);
    }
    EXPECT_EQ(ReceiveNow(connection, ReceiveMode::kTake).result, ReceiveResult::kClosed);
    EXPECT_EQ(ReceiveNow(connection, ReceiveMode::kPeek).result, ReceiveResult::kClosed);
    const bool told = test.reset && (test.firstCall == FirstCall::kSend || ReceiveTellsAReset());
    EXPECT_EQ(connection.PeerReset(), told);
    // Closing keeps what was learnt; the next connection starts without it.
    connection.Close();
    EXPECT_EQ(connection.PeerReset(), told);
    ASSERT_TRUE(connection.Connect(Loopback(), listener.port(), kLongWait, kLongWait));
    EXPECT_FALSE(connection.PeerReset());
  }
}

TEST(TcpConnectionEndTest, AClosedPortAndAClosedConnectionFail) {
  testsupport::LoopbackListener listener;
  ASSERT_TRUE(listener.ok());
  const std::uint16_t port = listener.port();
  listener.Close();

  platform::TcpConnection connection;
  EXPECT_FALSE(connection.Connect(Loopback(), port, kLongWait, kLongWait));
  EXPECT_FALSE(connection.IsOpen());

  // A connection that is not open fails every use at once.
  char buffer[4];
  size_t count = 0;
  EXPECT_EQ(connection.Send("x"), -1);
  EXPECT_EQ(connection.ReceiveNow(buffer, sizeof buffer, ReceiveMode::kTake, &count),
            ReceiveResult::kFailed);
  EXPECT_EQ(connection.WaitReadable(kShortWait), WaitResult::kFailed);
}

}  // namespace
