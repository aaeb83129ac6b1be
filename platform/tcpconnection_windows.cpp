#include "platform/tcpconnection.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>

namespace platform {
namespace {

// Winsock is started once, at the first use, and left to the process's end.
bool SocketsStarted() {
  static const bool started = [] {
    WSADATA data;
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

SOCKET SocketOf(std::intptr_t socket) { return static_cast<SOCKET>(socket); }

timeval TimeValueOf(std::chrono::milliseconds wait) {
  return timeval{static_cast<long>(wait.count() / 1000),
                 static_cast<long>(wait.count() % 1000 * 1000)};
}

// Waits at most `wait` until `socket` is readable (`forWriting` false) or its
// connection attempt ended (true: writable, or failed).
WaitResult WaitFor(SOCKET socket, bool forWriting, std::chrono::milliseconds wait) {
  if (wait.count() <= 0) return WaitResult::kTimedOut;
  fd_set watched;
  FD_ZERO(&watched);
  FD_SET(socket, &watched);
  fd_set failed;
  FD_ZERO(&failed);
  FD_SET(socket, &failed);
  timeval limit = TimeValueOf(wait);
  const int ready = forWriting ? ::select(0, nullptr, &watched, &failed, &limit)
                               : ::select(0, &watched, nullptr, nullptr, &limit);
  if (ready == SOCKET_ERROR) return WaitResult::kFailed;
  return ready == 0 ? WaitResult::kTimedOut : WaitResult::kReady;
}

}  // namespace

std::optional<Ipv4Address> DottedAddress(const std::string& text) {
  if (!SocketsStarted()) return std::nullopt;
  const unsigned long address = ::inet_addr(text.c_str());
  if (address == INADDR_NONE) return std::nullopt;
  return Ipv4Address{static_cast<std::uint32_t>(address)};
}

std::optional<Ipv4Address> LookUpIpv4(const std::string& host) {
  if (!SocketsStarted()) return std::nullopt;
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
  if (!SocketsStarted()) return false;
  // Not inherited: the programs start no others, and a handle left to one would keep
  // the connection open.
  const SOCKET socket =
      ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (socket == INVALID_SOCKET) return false;
  socket_ = static_cast<std::intptr_t>(socket);
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = ::htons(port);
  peer.sin_addr.s_addr = address.networkOrder;
  // Connect without blocking so the attempt can be bounded, then go back to blocking.
  u_long nonBlocking = 1;
  ::ioctlsocket(socket, FIONBIO, &nonBlocking);
  bool connected = ::connect(socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0;
  if (!connected && ::WSAGetLastError() == WSAEWOULDBLOCK &&
      WaitFor(socket, true, wait) == WaitResult::kReady) {
    int error = 0;
    int length = sizeof error;
    connected =
        ::getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) == 0 &&
        (error == 0 || error == WSAECONNRESET);
    // A refusal reads WSAECONNREFUSED; a reset comes only once the peer had accepted.
    if (error == WSAECONNRESET) peerReset_ = true;
  }
  nonBlocking = 0;
  ::ioctlsocket(socket, FIONBIO, &nonBlocking);
  if (!connected) {
    Close();
    return false;
  }
  const BOOL urgentOutOfBand = FALSE;
  ::setsockopt(socket, SOL_SOCKET, SO_OOBINLINE, reinterpret_cast<const char*>(&urgentOutOfBand),
               sizeof urgentOutOfBand);
  const DWORD sendLimit = static_cast<DWORD>(std::max<std::int64_t>(sendWait.count(), 1));
  ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&sendLimit),
               sizeof sendLimit);
  const BOOL sendAtOnce = TRUE;
  ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&sendAtOnce),
               sizeof sendAtOnce);
  return true;
}

std::int64_t TcpConnection::Send(std::string_view bytes) {
  if (!IsOpen()) return -1;
  const int sent = ::send(SocketOf(socket_), bytes.data(), static_cast<int>(bytes.size()), 0);
  if (sent != SOCKET_ERROR) return sent;
  if (::WSAGetLastError() == WSAECONNRESET) peerReset_ = true;
  return -1;
}

ReceiveResult TcpConnection::ReceiveNow(char* buffer, std::size_t count, ReceiveMode mode,
                                        std::size_t* received) {
  if (!IsOpen()) return ReceiveResult::kFailed;
  // Winsock has no per-call "do not wait": a receive happens only once a wait of no
  // time says that bytes, or the end, have arrived.
  fd_set watched;
  FD_ZERO(&watched);
  FD_SET(SocketOf(socket_), &watched);
  timeval now{0, 0};
  const int ready = ::select(0, &watched, nullptr, nullptr, &now);
  if (ready == SOCKET_ERROR) return ReceiveResult::kFailed;
  if (ready == 0) return ReceiveResult::kNothingYet;
  const int got = ::recv(SocketOf(socket_), buffer, static_cast<int>(count),
                         mode == ReceiveMode::kPeek ? MSG_PEEK : 0);
  if (got > 0) {
    *received = static_cast<std::size_t>(got);
    return ReceiveResult::kReceived;
  }
  if (got == 0) return ReceiveResult::kClosed;
  const int error = ::WSAGetLastError();
  // WSAECONNABORTED is this side giving up (a time-out), not the peer's reset.
  if (error == WSAECONNRESET) peerReset_ = true;
  if (error == WSAECONNRESET || error == WSAECONNABORTED) return ReceiveResult::kClosed;
  if (error == WSAEWOULDBLOCK) return ReceiveResult::kNothingYet;
  return ReceiveResult::kFailed;
}

WaitResult TcpConnection::WaitReadable(std::chrono::milliseconds wait) {
  if (!IsOpen()) return WaitResult::kFailed;
  return WaitFor(SocketOf(socket_), false, wait);
}

void TcpConnection::ShutdownSending() {
  if (IsOpen()) ::shutdown(SocketOf(socket_), SD_SEND);
}

void TcpConnection::Close() {
  if (!IsOpen()) return;
  ::closesocket(SocketOf(socket_));
  socket_ = kNone;
}

}  // namespace platform
