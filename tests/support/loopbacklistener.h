// A TCP listener on a free port of 127.0.0.1, and the connections it accepts, for the
// tests that play a peer of the code under test: the system's sockets, Winsock on
// Windows, wrapped just enough to be used the same way everywhere.
#pragma once

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace testsupport {

#ifdef _WIN32
using NativeSocket = SOCKET;
inline constexpr NativeSocket kNoSocket = INVALID_SOCKET;
inline void CloseSocket(NativeSocket socket) { ::closesocket(socket); }
using AddressLength = int;
#else
using NativeSocket = int;
inline constexpr NativeSocket kNoSocket = -1;
inline void CloseSocket(NativeSocket socket) { ::close(socket); }
using AddressLength = socklen_t;
#endif

// Winsock counts its starts; one per listener keeps it up while a listener lives.
inline bool StartSockets() {
#ifdef _WIN32
  WSADATA data;
  return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
#else
  return true;
#endif
}

inline void StopSockets() {
#ifdef _WIN32
  ::WSACleanup();
#endif
}

// One accepted connection, closed when the object goes.
class LoopbackPeer {
 public:
  explicit LoopbackPeer(NativeSocket socket = kNoSocket) : socket_(socket) {}
  LoopbackPeer(LoopbackPeer&& other) noexcept : socket_(std::exchange(other.socket_, kNoSocket)) {}
  LoopbackPeer& operator=(LoopbackPeer&& other) noexcept {
    if (this != &other) {
      Close();
      socket_ = std::exchange(other.socket_, kNoSocket);
    }
    return *this;
  }
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;
  ~LoopbackPeer() { Close(); }

  bool ok() const { return socket_ != kNoSocket; }

  // Sends all of `bytes`, blocking; false when the other side stopped taking them. A
  // peer gone away kills nothing here either.
  bool SendAll(std::string_view bytes) {
    while (!bytes.empty()) {
#ifdef _WIN32
      const int sent = ::send(socket_, bytes.data(), static_cast<int>(bytes.size()), 0);
#else
      const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
#endif
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
  }

  // Tells the other side that nothing more comes.
  void ShutdownSending() {
#ifdef _WIN32
    ::shutdown(socket_, SD_SEND);
#else
    ::shutdown(socket_, SHUT_WR);
#endif
  }

  // Waits (a minute at most, a bound only a broken test reaches) until bytes, or the
  // end of the connection, have arrived; false when that did not happen.
  bool WaitReadable() {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket_, &readable);
    timeval limit{60, 0};
    return ::select(static_cast<int>(socket_) + 1, &readable, nullptr, nullptr, &limit) == 1;
  }

  // Takes what arrives until the other side closes (or the connection fails).
  std::string ReceiveUntilClosed() {
    std::string received;
    char buffer[4096];
    for (;;) {
      const auto got = ::recv(socket_, buffer, sizeof buffer, 0);
      if (got <= 0) return received;
      received.append(buffer, static_cast<size_t>(got));
    }
  }

  void Close() {
    if (socket_ != kNoSocket) CloseSocket(std::exchange(socket_, kNoSocket));
  }

  // Aborts the connection: the other side gets a reset (RST), not the end of the stream.
  void Reset() {
    if (socket_ == kNoSocket) return;
    const linger abort{1, 0};
    ::setsockopt(socket_, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort),
                 sizeof abort);
    Close();
  }

 private:
  NativeSocket socket_;
};

// Listens on 127.0.0.1 at a port the system picks; closed when the object goes.
class LoopbackListener {
 public:
  LoopbackListener() {
    started_ = StartSockets();
    if (!started_) return;
    socket_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (socket_ == kNoSocket) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    AddressLength length = sizeof address;
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(socket_, 4) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      Close();
      return;
    }
    port_ = ntohs(address.sin_port);
  }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;
  ~LoopbackListener() {
    Close();
    if (started_) StopSockets();
  }

  bool ok() const { return socket_ != kNoSocket; }
  std::uint16_t port() const { return port_; }

  // Waits for the next connection and hands it over; one that is not ok when the
  // listener is closed or accepting failed.
  LoopbackPeer Accept() {
    if (socket_ == kNoSocket) return LoopbackPeer();
    return LoopbackPeer(::accept(socket_, nullptr, nullptr));
  }

  // Stops listening; the port then refuses connections (until someone else takes it).
  void Close() {
    if (socket_ != kNoSocket) CloseSocket(std::exchange(socket_, kNoSocket));
  }

 private:
  bool started_ = false;
  NativeSocket socket_ = kNoSocket;
  std::uint16_t port_ = 0;
};

}  // namespace testsupport
