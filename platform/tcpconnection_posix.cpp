#include "platform/tcpconnection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {
namespace {

int Descriptor(std::intptr_t socket) { return static_cast<int>(socket); }

// Waits at most `wait` for `events` on `descriptor`.
WaitResult WaitFor(int descriptor, short events, std::chrono::milliseconds wait) {
  if (wait.count() <= 0) return WaitResult::kTimedOut;
  pollfd watched{descriptor, events, 0};
  int ready;
  do {
    ready = ::poll(&watched, 1, static_cast<int>(wait.count()));
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return WaitResult::kFailed;
  return ready == 0 ? WaitResult::kTimedOut : WaitResult::kReady;
}

}  // namespace

std::optional<Ipv4Address> DottedAddress(const std::string& text) {
  const in_addr_t address = ::inet_addr(text.c_str());
  if (address == INADDR_NONE) return std::nullopt;
  return Ipv4Address{address};
}

std::optional<Ipv4Address> LookUpIpv4(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
    return std::nullopt;
  }
  const Ipv4Address address{reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr};
  ::freeaddrinfo(found);
  return address;
}

bool TcpConnection::Connect(Ipv4Address address, std::uint16_t port, std::chrono::milliseconds wait,
                            std::chrono::milliseconds sendWait) {
  Close();
  peerReset_ = false;
  const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (descriptor < 0) return false;
  socket_ = descriptor;
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(port);
  peer.sin_addr.s_addr = address.networkOrder;
  // Connect without blocking so the attempt can be bounded, then go back to blocking.
  const int flags = ::fcntl(descriptor, F_GETFL);
  ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
  bool connected =
      ::connect(descriptor, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0;
  if (!connected && errno == EINPROGRESS &&
      WaitFor(descriptor, POLLOUT, wait) == WaitResult::kReady) {
    int error = 0;
    socklen_t length = sizeof error;
    connected = ::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
                (error == 0 || error == ECONNRESET);
    // A refusal reads ECONNREFUSED; ECONNRESET comes only once the handshake was done:
    // the peer accepted, then reset the connection before this look at it. That is the
    // peer's answer, to be met as the reset it is, not a failed attempt to try again.
    if (error == ECONNRESET) peerReset_ = true;
  }
  ::fcntl(descriptor, F_SETFL, flags);
  if (!connected) {
    Close();
    return false;
  }
  const int urgentOutOfBand = 0;
  ::setsockopt(descriptor, SOL_SOCKET, SO_OOBINLINE, &urgentOutOfBand, sizeof urgentOutOfBand);
  const std::chrono::milliseconds sendLimit = std::max(sendWait, std::chrono::milliseconds(1));
  const timeval sendTimeout{static_cast<time_t>(sendLimit.count() / 1000),
                            static_cast<suseconds_t>(sendLimit.count() % 1000 * 1000)};
  ::setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
  const int sendAtOnce = 1;
  ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &sendAtOnce, sizeof sendAtOnce);
  return true;
}

std::int64_t TcpConnection::Send(std::string_view bytes) {
  if (!IsOpen()) return -1;
  ssize_t sent;
  do {
    sent = ::send(Descriptor(socket_), bytes.data(), bytes.size(), MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  // EPIPE, by contrast, comes once a reset was told, or when the reset came after the
  // peer's orderly end (the answer of a closed socket to bytes sent to it).
  if (sent < 0 && errno == ECONNRESET) peerReset_ = true;
  return sent;
}

ReceiveResult TcpConnection::ReceiveNow(char* buffer, std::size_t count, ReceiveMode mode,
                                        std::size_t* received) {
  if (!IsOpen()) return ReceiveResult::kFailed;
  const int flags = MSG_DONTWAIT | (mode == ReceiveMode::kPeek ? MSG_PEEK : 0);
  for (;;) {
    const ssize_t got = ::recv(Descriptor(socket_), buffer, count, flags);
    if (got > 0) {
      *received = static_cast<std::size_t>(got);
      return ReceiveResult::kReceived;
    }
    if (got == 0) return ReceiveResult::kClosed;
    if (errno == ECONNRESET) {
      peerReset_ = true;
      return ReceiveResult::kClosed;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return ReceiveResult::kNothingYet;
    return ReceiveResult::kFailed;
  }
}

WaitResult TcpConnection::WaitReadable(std::chrono::milliseconds wait) {
  if (!IsOpen()) return WaitResult::kFailed;
  return WaitFor(Descriptor(socket_), POLLIN, wait);
}

void TcpConnection::ShutdownSending() {
  if (IsOpen()) ::shutdown(Descriptor(socket_), SHUT_WR);
}

void TcpConnection::Close() {
  if (!IsOpen()) return;
  ::close(Descriptor(socket_));
  socket_ = kNone;
}

}  // namespace platform
