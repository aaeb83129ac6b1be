#include "gateway/archivenavigator.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>

#include "gateway/packeddatetime.h"
#include "gateway/vipprotocol.h"
#include "platform/codepage.h"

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

using std::chrono::milliseconds;

void PrintStatus(int status) { std::printf("%d\n", status); }

// The gateway log's line, after the time stamp, on what ended a reply line before its
// NUL: the reply line alone (often empty) would not tell a silent server from one that
// closed the connection, and neither is a refusal of the login.
std::string ReplyCutShort(ReplyEnd end, std::string_view serverName, std::chrono::seconds wait) {
  using platform::Utf16ToWindows1251;
  std::string what;
  switch (end) {
    case ReplyEnd::kClosed:
      what = Utf16ToWindows1251(u" закрыл соединение, не дослав строку ответа на вход");
      break;
    case ReplyEnd::kSilent:
      what = Utf16ToWindows1251(u" молчал ") + std::to_string(wait.count()) +
             Utf16ToWindows1251(u" с, не дослав строку ответа на вход");
      break;
    case ReplyEnd::kDeadline:
      what = Utf16ToWindows1251(u" не дослал строку ответа на вход до конца времени запроса");
      break;
    case ReplyEnd::kComplete:
      return {};
  }
  return Utf16ToWindows1251(u" Сервер ") + EscapeForLog(serverName) + what;
}

// The reason a wait for the connection ended.
enum class Readiness { kReady, kTimedOut, kFailed };

// Waits at most `wait` for `events` on `connection`.
Readiness WaitFor(int connection, short events, milliseconds wait) {
  if (wait.count() <= 0) return Readiness::kTimedOut;
  pollfd watched{connection, events, 0};
  int ready;
  do {
    ready = ::poll(&watched, 1, static_cast<int>(wait.count()));
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return Readiness::kFailed;
  return ready == 0 ? Readiness::kTimedOut : Readiness::kReady;
}

}  // namespace

CArchiveNavigator::CArchiveNavigator(CLogger& gatewayLog, const LogPaths& logPaths,
                                     SessionLimits limits, NameLookup lookup)
    : gatewayLog_(gatewayLog), logPaths_(logPaths), limits_(limits), lookup_(std::move(lookup)) {}

CArchiveNavigator::~CArchiveNavigator() { CloseConnection(); }

milliseconds CArchiveNavigator::Remaining(milliseconds wait) const {
  const auto now = std::chrono::steady_clock::now();
  if (now >= limits_.deadline) return milliseconds(0);
  return std::min(wait, std::chrono::ceil<milliseconds>(limits_.deadline - now));
}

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
  if (!connected && errno == EINPROGRESS &&
      WaitFor(connection_, POLLOUT, Remaining(limits_.connectWait)) == Readiness::kReady) {
    int error = 0;
    socklen_t length = sizeof error;
    connected = ::getsockopt(connection_, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
  }
  ::fcntl(connection_, F_SETFL, flags);
  if (!connected) return false;

  // Urgent data stays out of band, where the session never reads: the protocol has
  // none, and the waits watch for ordinary bytes only, so an urgent byte neither
  // enters the reply nor wakes a wait that then finds nothing to receive.
  const int urgentOutOfBand = 0;
  ::setsockopt(connection_, SOL_SOCKET, SO_OOBINLINE, &urgentOutOfBand, sizeof urgentOutOfBand);

  // A server that stops reading must not hold a send for long either.
  const milliseconds sendWait = std::max(Remaining(limits_.receiveWait), milliseconds(1));
  const timeval sendTimeout{static_cast<time_t>(sendWait.count() / 1000),
                            static_cast<suseconds_t>(sendWait.count() % 1000 * 1000)};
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

bool CArchiveNavigator::vip_resolve(const std::string& host, uint16_t port, sockaddr_in* address) {
  *address = sockaddr_in{};
  address->sin_family = AF_INET;
  address->sin_port = htons(port);
  address->sin_addr.s_addr = ::inet_addr(host.c_str());
  if (address->sin_addr.s_addr != INADDR_NONE) return true;
  // The lookup is a wait like any other: at most its own limit, and never past the
  // session's deadline.
  const milliseconds wait = Remaining(limits_.lookupWait);
  if (wait.count() == 0) return false;
  const auto until = std::chrono::steady_clock::now() + wait;
  return LookUpUntil(lookup_, host, until, &address->sin_addr) == LookupResult::kFound;
}

bool CArchiveNavigator::vip_connect(const std::string& firstLine) {
  // A malformed address, a port among them, sends nothing anywhere.
  VipUrl url;
  if (!vip_parse_url(VipAddressText(request_->server_name), &url)) return false;
  const std::optional<uint16_t> port = PortNumber(url.port);
  if (!port) return false;
  sockaddr_in address{};
  if (!vip_resolve(url.host, *port, &address)) return false;

  // Two attempts, each on a fresh socket and each followed by a pause of a second
  // when it fails; none begins once the session's time is up.
  bool connected = false;
  for (int attempt = 0; attempt < 2 && !connected; ++attempt) {
    if (Remaining(limits_.connectWait).count() == 0) break;
    connected = ConnectWithTimeout(address);
    if (!connected) std::this_thread::sleep_for(Remaining(milliseconds(1000)));
  }
  if (!connected) return false;

  vip_send_line(vip_add_client_tag(firstLine, OwnClientTag()), {});
  vip_send_line(request_->login, {});
  // The password never reaches the command log, not even its length.
  vip_send_line(request_->password, "********");
  return true;
}

void CArchiveNavigator::vip_send_line(std::string_view line, std::string_view logged) {
  WriteCommandLog(logPaths_.command, "send: " + EscapeForLog(logged.empty() ? line : logged));
  std::string bytes(line);
  bytes += '\0';
  ::send(connection_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

int CArchiveNavigator::read_wait_buf(char* buffer, size_t count, int flags, size_t* received) {
  for (;;) {
    if (connection_ < 0) return -1;
    const ssize_t got = ::recv(connection_, buffer, count, flags | MSG_DONTWAIT);
    if (got > 0) {
      *received = static_cast<size_t>(got);
      return 0;
    }
    if (got == 0 || (got < 0 && errno == ECONNRESET)) {
      CloseConnection();
      WriteNetworkLog(logPaths_.network, kServerClosed);
      return kReceiveConnectionClosed;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    switch (WaitFor(connection_, POLLIN, Remaining(limits_.receiveWait))) {
      case Readiness::kTimedOut:
        return kReceiveTimedOut;
      case Readiness::kFailed:
        return -1;
      case Readiness::kReady:
        break;
    }
  }
}

std::string CArchiveNavigator::vip_read_line(size_t capacity, int* stop) {
  // What has arrived is looked at without taking it, and only the bytes up to and
  // including the line's NUL are taken: whatever follows stays on the connection.
  std::string line;
  std::vector<char> buffer(capacity);
  *stop = 0;
  while (line.size() < capacity) {
    size_t available = 0;
    *stop = read_wait_buf(buffer.data(), capacity - line.size(), MSG_PEEK, &available);
    if (*stop != 0) break;
    const void* end = std::memchr(buffer.data(), '\0', available);
    const size_t length = end == nullptr
                              ? available
                              : static_cast<size_t>(static_cast<const char*>(end) - buffer.data());
    const size_t take = end == nullptr ? length : length + 1;
    if (::recv(connection_, buffer.data(), take, MSG_DONTWAIT) != static_cast<ssize_t>(take)) {
      *stop = -1;
      break;
    }
    line.append(buffer.data(), length);
    if (end != nullptr) break;
  }
  return line;
}

Opening CArchiveNavigator::OpenSession() {
  Opening opening;
  if (!vip_connect("commandarchstream " + request_->sender_name)) return opening;
  int stop = 0;
  opening.reply = vip_read_line(kReplyLineCapacity, &stop);
  if (stop == kReceiveTimedOut) {
    opening.replyEnd = std::chrono::steady_clock::now() >= limits_.deadline ? ReplyEnd::kDeadline
                                                                            : ReplyEnd::kSilent;
  } else if (stop != 0) {
    opening.replyEnd = ReplyEnd::kClosed;
  }
  // A line cut short counts as the reply that came, as after a silent wait.
  if (opening.reply == "206") {
    opening.result = OpeningResult::kAccepted;
  } else if (stop == 0 || !opening.reply.empty()) {
    opening.result = OpeningResult::kRefused;
  } else {
    opening.result =
        stop == kReceiveTimedOut ? OpeningResult::kReplyTimedOut : OpeningResult::kConnectionLost;
  }
  return opening;
}

bool CArchiveNavigator::OpenArchiveStream(bool anonymous) {
  const Opening opening = OpenSession();
  if (opening.result == OpeningResult::kNotConnected) {
    PrintStatus(201);
    std::fflush(stdout);
    gatewayLog_.Write(kConnectFailed);
    return false;
  }

  const std::string& reply = opening.reply;
  if (opening.result == OpeningResult::kAccepted) {
    PrintStatus(200);
    std::fflush(stdout);
    const std::string descriptor = LittleEndianBytes(request_->descriptor);
    ::send(connection_, descriptor.data(), descriptor.size(), MSG_NOSIGNAL);
    return true;
  }

  gatewayLog_.Write(EscapeForLog(reply));
  if (opening.replyEnd != ReplyEnd::kComplete) {
    gatewayLog_.WriteStamped(
        ReplyCutShort(opening.replyEnd, request_->server_name, limits_.receiveWait));
  }
  if (anonymous) {
    PrintStatus(207);
    gatewayLog_.WriteStamped(std::string(kAnonymousRefused) + EscapeForLog(request_->server_name));
  } else {
    PrintStatus(202);
  }
  return false;
}

bool CArchiveNavigator::vip_send_frame(int32_t type, const std::string& payload) {
  const FrameHeader header = EncodeFrameHeader(static_cast<int32_t>(payload.size()), type);
  std::string frame(header.begin(), header.end());
  frame += payload;
  // A partial send is not continued: the frame counts as not sent.
  return ::send(connection_, frame.data(), frame.size(), MSG_NOSIGNAL) ==
         static_cast<ssize_t>(frame.size());
}

bool CArchiveNavigator::vip_recv_exact(char* buffer, size_t count) {
  size_t received = 0;
  while (received < count) {
    size_t got = 0;
    if (read_wait_buf(buffer + received, count - received, 0, &got) != 0) return false;
    received += got;
  }
  return true;
}

bool CArchiveNavigator::vip_recv_frame() {
  FrameHeader header{};
  if (!vip_recv_exact(reinterpret_cast<char*>(header.data()), header.size())) return false;
  DecodeFrameHeader(header, &dataLength_, &replyType_);
  // The length comes from the server: past the cap nothing is allocated or read.
  if (dataLength_ > limits_.replyFrameCap) return false;
  if (dataLength_ <= 0) return false;
  replyBuffer_.resize(static_cast<size_t>(dataLength_));
  return vip_recv_exact(replyBuffer_.data(), replyBuffer_.size());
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
