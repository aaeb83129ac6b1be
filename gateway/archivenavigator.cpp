#include "gateway/archivenavigator.h"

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
    case ReplyEnd::kReset:
      what = Utf16ToWindows1251(u" сбросил соединение, не дослав строку ответа на вход");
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

void CArchiveNavigator::CloseConnection() { connection_.Close(); }

bool CArchiveNavigator::ConnectWithTimeout(platform::Ipv4Address address, uint16_t port) {
  // A server that stops reading must not hold a send for long either. Sends go out at
  // once: the session sends each message in a few small pieces, and Nagle's algorithm
  // would hold a piece back until the server acknowledges the one before, which the
  // server delays (40 ms on Linux, up to 200 ms elsewhere) as it waits for the rest.
  return connection_.Connect(address, port, Remaining(limits_.connectWait),
                             Remaining(limits_.receiveWait));
}

bool CArchiveNavigator::vip_resolve(const std::string& host, platform::Ipv4Address* address) {
  if (const std::optional<platform::Ipv4Address> dotted = platform::DottedAddress(host)) {
    *address = *dotted;
    return true;
  }
  // The lookup is a wait like any other: at most its own limit, and never past the
  // session's deadline.
  const milliseconds wait = Remaining(limits_.lookupWait);
  if (wait.count() == 0) return false;
  const auto until = std::chrono::steady_clock::now() + wait;
  return LookUpUntil(lookup_, host, until, address) == LookupResult::kFound;
}

bool CArchiveNavigator::vip_connect(const std::string& firstLine) {
  // A malformed address, a port among them, sends nothing anywhere.
  VipUrl url;
  if (!vip_parse_url(VipAddressText(request_->server_name), &url)) return false;
  const std::optional<uint16_t> port = PortNumber(url.port);
  if (!port) return false;
  platform::Ipv4Address address;
  if (!vip_resolve(url.host, &address)) return false;

  // Two attempts, each on a fresh socket and each followed by a pause of a second
  // when it fails; none begins once the session's time is up. A server that accepted
  // and reset the connection at once was reached and gets no second attempt: its
  // reset ends the reply line, as it does when a later call is the one to see it.
  bool connected = false;
  for (int attempt = 0; attempt < 2 && !connected; ++attempt) {
    if (Remaining(limits_.connectWait).count() == 0) break;
    connected = ConnectWithTimeout(address, *port);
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
  connection_.Send(bytes);
}

int CArchiveNavigator::read_wait_buf(char* buffer, size_t count, platform::ReceiveMode mode,
                                     size_t* received) {
  for (;;) {
    switch (connection_.ReceiveNow(buffer, count, mode, received)) {
      case platform::ReceiveResult::kReceived:
        return 0;
      case platform::ReceiveResult::kClosed:
        CloseConnection();
        WriteNetworkLog(logPaths_.network, kServerClosed);
        return kReceiveConnectionClosed;
      case platform::ReceiveResult::kFailed:
        return -1;
      case platform::ReceiveResult::kNothingYet:
        break;
    }
    switch (connection_.WaitReadable(Remaining(limits_.receiveWait))) {
      case platform::WaitResult::kTimedOut:
        return kReceiveTimedOut;
      case platform::WaitResult::kFailed:
        return -1;
      case platform::WaitResult::kReady:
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
    *stop = read_wait_buf(buffer.data(), capacity - line.size(), platform::ReceiveMode::kPeek,
                          &available);
    if (*stop != 0) break;
    const void* end = std::memchr(buffer.data(), '\0', available);
    const size_t length = end == nullptr
                              ? available
                              : static_cast<size_t>(static_cast<const char*>(end) - buffer.data());
    const size_t take = end == nullptr ? length : length + 1;
    size_t taken = 0;
    if (connection_.ReceiveNow(buffer.data(), take, platform::ReceiveMode::kTake, &taken) !=
            platform::ReceiveResult::kReceived ||
        taken != take) {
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
    // The reset may have been told to a send of the login lines, or to the connection
    // attempt itself, and the receive then only found the connection gone.
    opening.replyEnd = connection_.PeerReset() ? ReplyEnd::kReset : ReplyEnd::kClosed;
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
    connection_.Send(descriptor);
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
  return connection_.Send(frame) == static_cast<std::int64_t>(frame.size());
}

bool CArchiveNavigator::vip_recv_exact(char* buffer, size_t count) {
  size_t received = 0;
  while (received < count) {
    size_t got = 0;
    if (read_wait_buf(buffer + received, count - received, platform::ReceiveMode::kTake, &got) !=
        0) {
      return false;
    }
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
  connection_.ShutdownSending();
  CloseConnection();
  return 1;
}
