#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gateway/logger.h"
#include "gateway/namelookup.h"
#include "gateway/navigationrequest.h"
#include "platform/tcpconnection.h"

// Results of the waiting receives.
constexpr int kReceiveTimedOut = 258;            // nothing arrived within the wait
constexpr int kReceiveConnectionClosed = 10100;  // the video server closed the connection

// Every wait on the video server is bounded: the name lookup, each connection attempt,
// each wait for its bytes, and, over all of them, the whole session, so that a slow
// resolver or a silent or trickling server cannot hold the process. A reply frame
// longer than replyFrameCap is not read.
struct SessionLimits {
  std::chrono::seconds lookupWait{10};
  std::chrono::seconds connectWait{10};
  std::chrono::seconds receiveWait{10};
  int32_t replyFrameCap = 1 << 20;  // 1 MiB
  // Every wait and pause of the session ends by then at the latest.
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

// How the opening exchange of a session ended.
// A reply line cut short (by a wait that ran out or a closed connection) counts as the
// reply that came. Once connected, the server was reached: a login line that could not
// be sent (the server closed or reset at once) shows as a reply line that did not come,
// so that the outcome does not depend on whether the close or reset arrived before or
// after a send, or even before the connection attempt saw the connection stand.
enum class OpeningResult {
  kAccepted,        // the reply line is "206": the server waits for the descriptor
  kRefused,         // another reply line, also an empty one ended by its NUL
  kReplyTimedOut,   // not a byte of a reply line within the waits of the session
  kConnectionLost,  // the connection closed, was reset or failed before a byte of a
                    // reply line
  kNotConnected,    // the address is malformed, the name unknown or its lookup
                    // unfinished within its wait, or no connection attempt succeeded
};

// What ended the reply line.
enum class ReplyEnd {
  kComplete,  // its NUL, or its full capacity
  kClosed,    // the server closed the connection first (or a receive failed)
  kReset,     // the server reset the connection first, whichever call saw it
  kSilent,    // a wait for its next byte ran out
  kDeadline,  // the session's deadline came first
};

struct Opening {
  OpeningResult result = OpeningResult::kNotConnected;
  std::string reply;  // the reply line, or what came of it
  ReplyEnd replyEnd = ReplyEnd::kComplete;
};

// One session with a video server: connect, log in, attach to the viewer's archive
// stream, then send one navigation command. Prints the status line of the attach on
// standard output. The logger and the log paths must outlive the navigator. A server
// name that is no dotted address is looked up with `lookup` (tests give their own).
class CArchiveNavigator {
 public:
  CArchiveNavigator(CLogger& gatewayLog, const LogPaths& logPaths, SessionLimits limits = {},
                    NameLookup lookup = SystemNameLookup);
  ~CArchiveNavigator();
  CArchiveNavigator(const CArchiveNavigator&) = delete;
  CArchiveNavigator& operator=(const CArchiveNavigator&) = delete;

  // Keeps `request`, which must outlive the navigator. The sockets start on first
  // use, so this always succeeds.
  bool Init(const NavigationRequest& request);

  // The opening exchange alone: connects, sends the tagged first line with the
  // request's camera, its login and its password, and reads the reply line. Prints
  // nothing and sends nothing more; the connection stays open after "206".
  Opening OpenSession();

  // OpenSession, then on "206" prints "200", sends the descriptor and returns true;
  // otherwise prints 201 (no session), 202 (refused) or 207 (refused, anonymous) and
  // logs why. A reply line that did not end counts as the reply that came; the log
  // then tells what ended it.
  bool OpenArchiveStream(bool anonymous);

  // Each sends one command frame, reads the reply frame and closes the session.
  // Failures are not reported: the viewer already has its "200".
  void ChangeDirection();
  void ChangeDatetimePosition(std::string_view dateTimeText);

  // Shuts the sending side down and closes the connection.
  int CloseSession();

  // Whether the last command's reply frame was read whole (a frame past
  // limits.replyFrameCap is refused unread).
  bool ReplyReadWhole() const { return result_; }
  size_t ReplyLength() const { return replyBuffer_.size(); }

 private:
  // The time left of the session, at most `wait`; zero once the deadline passed.
  std::chrono::milliseconds Remaining(std::chrono::milliseconds wait) const;
  // The IPv4 address of `host`: a dotted address as it is, otherwise the first IPv4
  // address a name lookup gives within its wait.
  bool vip_resolve(const std::string& host, platform::Ipv4Address* address);
  // Connects and sends the three login lines. False when no connection was made; the
  // results of the sends are left to the reply line.
  bool vip_connect(const std::string& firstLine);
  bool ConnectWithTimeout(platform::Ipv4Address address, uint16_t port);
  void vip_send_line(std::string_view line, std::string_view logged);
  // The reply line up to its NUL, at most `capacity` bytes. `*stop` becomes 0 when it
  // ended so, otherwise what ended the wait (as read_wait_buf tells it).
  std::string vip_read_line(size_t capacity, int* stop);
  // Receives up to `count` bytes (kPeek: looks at them without taking them), waiting
  // for the first within the bounds. 0 once `*received` bytes
  // came; kReceiveTimedOut, kReceiveConnectionClosed, or -1 on an error.
  // A connection reset by the server counts as closed.
  int read_wait_buf(char* buffer, size_t count, platform::ReceiveMode mode, size_t* received);
  bool vip_send_frame(int32_t type, const std::string& payload);
  bool vip_recv_exact(char* buffer, size_t count);
  bool vip_recv_frame();
  void SendCommand(const std::string& payload);
  void CloseConnection();

  CLogger& gatewayLog_;
  const LogPaths& logPaths_;
  SessionLimits limits_;
  NameLookup lookup_;
  platform::TcpConnection connection_;
  const NavigationRequest* request_ = nullptr;
  std::vector<char> replyBuffer_;  // payload of the reply frame
  int32_t replyType_ = 0;
  int32_t dataLength_ = 0;
  bool result_ = false;  // whether the last send or reply read went through whole
};
