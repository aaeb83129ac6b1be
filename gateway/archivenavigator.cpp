#include "gateway/archivenavigator.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "gateway/packeddatetime.h"
#include "gateway/vipprotocol.h"

namespace {

// "<time stamp> В конфигурации не указан логин/пароль анонимного доступа к серверу <server>"
constexpr std::string_view kAnonymousRefused =
    " \xC2 \xEA\xEE\xED\xF4\xE8\xE3\xF3\xF0\xE0\xF6\xE8\xE8 \xED\xE5 \xF3\xEA\xE0\xE7\xE0\xED "
    "\xEB\xEE\xE3\xE8\xED/\xEF\xE0\xF0\xEE\xEB\xFC \xE0\xED\xEE\xED\xE8\xEC\xED\xEE\xE3\xEE "
    "\xE4\xEE\xF1\xF2\xF3\xEF\xE0 \xEA \xF1\xE5\xF0\xE2\xE5\xF0\xF3 ";
// "Закрыли сокет в read_wait_buf"
constexpr std::string_view kServerClosed =
    "\xC7\xE0\xEA\xF0\xFB\xEB\xE8 \xF1\xEE\xEA\xE5\xF2 \xE2 read_wait_buf";
constexpr std::string_view kConnectFailed = "Privet2";
constexpr size_t kReplyLineCapacity = 400;

int64_t NowMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

void PrintStatus(int status) { std::printf("%d\n", status); }

// Pauses about `seconds` whole seconds: polls the clock every 200 milliseconds until
// a reading reaches the start plus `seconds`, then sleeps once more.
void vip_wait_seconds(int seconds) {
  const std::time_t start = std::time(nullptr);
  if (seconds <= 0) return;
  for (;;) {
    const std::time_t now = std::time(nullptr);
    ::usleep(200 * 1000);
    if (now >= start + seconds) return;
  }
}

// The IPv4 address of `url`'s host and its port: a dotted address as it is,
// otherwise the first IPv4 address a name lookup gives.
bool vip_resolve(const VipUrl& url, sockaddr_in* address) {
  *address = sockaddr_in{};
  address->sin_family = AF_INET;
  address->sin_port = htons(PortNumber(url.port));
  address->sin_addr.s_addr = ::inet_addr(url.host.c_str());
  if (address->sin_addr.s_addr != INADDR_NONE) return true;

  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(url.host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
    return false;
  }
  address->sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
  ::freeaddrinfo(found);
  return true;
}

// The reason a wait for data ended.
enum class Readiness { kReadable, kTimedOut, kFailed };

Readiness WaitReadable(int connection, int receiveSeconds, int64_t deadline) {
  const int64_t remaining = deadline - NowMilliseconds();
  if (remaining <= 0) return Readiness::kTimedOut;
  pollfd watched{connection, POLLIN | POLLPRI, 0};
  int ready;
  do {
    ready =
        ::poll(&watched, 1, static_cast<int>(std::min<int64_t>(remaining, receiveSeconds * 1000)));
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return Readiness::kFailed;
  if (ready == 0) return Readiness::kTimedOut;
  return Readiness::kReadable;
}

}  // namespace

CArchiveNavigator::CArchiveNavigator(CLogger& gatewayLog, const LogPaths& logPaths,
                                     std::string_view requestTimeStamp, SessionLimits limits)
    : gatewayLog_(gatewayLog),
      logPaths_(logPaths),
      requestTimeStamp_(requestTimeStamp),
      limits_(limits) {}

CArchiveNavigator::~CArchiveNavigator() { CloseConnection(); }

bool CArchiveNavigator::Init(const NavigationRequest& request) {
  request_ = &request;
  return true;
}

void CArchiveNavigator::CloseConnection() {
  if (connection_ < 0) return;
  ::close(connection_);
  connection_ = -1;
}

bool CArchiveNavigator::ConnectWithTimeout(const sockaddr_in& address) {
  CloseConnection();
  connection_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (connection_ < 0) return false;

  // Connect without blocking so the attempt can be bounded, then go back to blocking.
  const int flags = ::fcntl(connection_, F_GETFL);
  ::fcntl(connection_, F_SETFL, flags | O_NONBLOCK);
  bool connected =
      ::connect(connection_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (!connected && errno == EINPROGRESS) {
    pollfd watched{connection_, POLLOUT, 0};
    int ready;
    do {
      ready = ::poll(&watched, 1, limits_.connectSeconds * 1000);
    } while (ready < 0 && errno == EINTR);
    int error = 0;
    socklen_t length = sizeof error;
    connected = ready == 1 &&
                ::getsockopt(connection_, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
  }
  ::fcntl(connection_, F_SETFL, flags);
  if (!connected) return false;

  // A server that stops reading must not hold a send for ever either.
  timeval sendTimeout{limits_.receiveSeconds, 0};
  ::setsockopt(connection_, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
  // The session sends each message in a few small pieces. Nagle's algorithm would hold
  // a piece back until the server acknowledges the one before, and the server delays
  // that acknowledgement (40 ms on Linux, up to 200 ms elsewhere) as it waits for the
  // rest of the message. Sending every piece at once keeps the bytes on the wire the
  // same and removes the stall.
  const int sendAtOnce = 1;
  ::setsockopt(connection_, IPPROTO_TCP, TCP_NODELAY, &sendAtOnce, sizeof sendAtOnce);
  return true;
}

bool CArchiveNavigator::vip_connect(const std::string& firstLine) {
  VipUrl url;
  sockaddr_in address{};
  if (!vip_parse_url(VipAddressText(request_->server_name), &url) || !vip_resolve(url, &address)) {
    return false;
  }

  // Two attempts, each on a fresh socket and each followed by a pause when it fails.
  bool connected = false;
  for (int attempt = 0; attempt < 2 && !connected; ++attempt) {
    connected = ConnectWithTimeout(address);
    if (!connected) vip_wait_seconds(1);
  }
  if (!connected) return false;

  vip_send_line(vip_add_client_tag(firstLine, OwnClientTag()), {});
  vip_send_line(request_->login, {});
  // The password never reaches the command log, not even its length.
  return vip_send_line(request_->password, "********");
}

bool CArchiveNavigator::vip_send_line(std::string_view line, std::string_view logged) {
  WriteCommandLog(logPaths_.command,
                  "send: " + EscapeForLog(logged.empty() ? line : logged));
  std::string bytes(line);
  bytes += '\0';
  return ::send(connection_, bytes.data(), bytes.size(), MSG_NOSIGNAL) >= 0;
}

int CArchiveNavigator::read_wait_buf(char* buffer, size_t count, int64_t deadline) {
  if (connection_ < 0) return -1;
  switch (WaitReadable(connection_, limits_.receiveSeconds, deadline)) {
    case Readiness::kTimedOut:
      return kReceiveTimedOut;
    case Readiness::kFailed:
      return -1;
    case Readiness::kReadable:
      break;
  }
  const ssize_t received = ::recv(connection_, buffer, count, 0);
  if (received < 0) return -1;
  if (received == 0) {
    CloseConnection();
    WriteNetworkLog(logPaths_.network, kServerClosed);
    return kReceiveConnectionClosed;
  }
  return 0;
}

std::string CArchiveNavigator::vip_read_line(size_t capacity) {
  // One byte a receive, so that nothing after the line's NUL is taken off the connection.
  const int64_t deadline = NowMilliseconds() + limits_.replySeconds * 1000;
  std::string line;
  while (line.size() < capacity) {
    char byte = 0;
    if (read_wait_buf(&byte, 1, deadline) != 0 || byte == '\0') break;
    line += byte;
  }
  return line;
}

bool CArchiveNavigator::OpenArchiveStream(bool anonymous) {
  if (!vip_connect("commandarchstream " + request_->sender_name)) {
    PrintStatus(201);
    std::fflush(stdout);
    gatewayLog_.Write(kConnectFailed);
    return false;
  }

  const std::string reply = vip_read_line(kReplyLineCapacity);
  if (reply == "206") {
    PrintStatus(200);
    std::fflush(stdout);
    const std::string descriptor = LittleEndianBytes(request_->descriptor);
    ::send(connection_, descriptor.data(), descriptor.size(), MSG_NOSIGNAL);
    return true;
  }

  gatewayLog_.Write(EscapeForLog(reply));
  if (anonymous) {
    PrintStatus(207);
    gatewayLog_.Write(requestTimeStamp_ + std::string(kAnonymousRefused) +
                      EscapeForLog(request_->server_name));
  } else {
    PrintStatus(202);
  }
  return false;
}

bool CArchiveNavigator::vip_send_frame(int32_t type, const std::string& payload) {
  const FrameHeader header = EncodeFrameHeader(static_cast<int32_t>(payload.size()), type);
  // A partial send is not continued: the frame counts as not sent.
  if (::send(connection_, header.data(), header.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(header.size())) {
    return false;
  }
  return ::send(connection_, payload.data(), payload.size(), MSG_NOSIGNAL) ==
         static_cast<ssize_t>(payload.size());
}

bool CArchiveNavigator::vip_recv_exact(char* buffer, size_t count, int64_t deadline) {
  size_t received = 0;
  while (received < count) {
    if (connection_ < 0 ||
        WaitReadable(connection_, limits_.receiveSeconds, deadline) != Readiness::kReadable) {
      return false;
    }
    const ssize_t got = ::recv(connection_, buffer + received, count - received, 0);
    if (got <= 0) return false;
    received += static_cast<size_t>(got);
  }
  return true;
}

bool CArchiveNavigator::vip_recv_frame() {
  const int64_t deadline = NowMilliseconds() + limits_.replySeconds * 1000;
  FrameHeader header{};
  if (!vip_recv_exact(reinterpret_cast<char*>(header.data()), header.size(), deadline)) {
    return false;
  }
  DecodeFrameHeader(header, &dataLength_, &replyType_);
  // The length comes from the server: past the cap nothing is allocated or read.
  if (dataLength_ > limits_.replyFrameCap) return false;
  if (dataLength_ <= 0) return false;
  replyBuffer_.resize(static_cast<size_t>(dataLength_));
  return vip_recv_exact(replyBuffer_.data(), replyBuffer_.size(), deadline);
}

void CArchiveNavigator::SendCommand(const std::string& payload) {
  result_ = vip_send_frame(kCommandFrameType, payload);
  // The reply is read whether or not the command went out whole.
  result_ = vip_recv_frame();
  CloseSession();
}

void CArchiveNavigator::ChangeDirection() { SendCommand(LittleEndianBytes(request_->command)); }

void CArchiveNavigator::ChangeDatetimePosition(std::string_view dateTimeText) {
  const PackedDateTime record = PackDateTime(dateTimeText);
  std::string payload = LittleEndianBytes(request_->command);
  payload.append(record.begin(), record.end());
  SendCommand(payload);
}

int CArchiveNavigator::CloseSession() {
  if (connection_ >= 0) ::shutdown(connection_, SHUT_WR);
  CloseConnection();
  return 1;
}
