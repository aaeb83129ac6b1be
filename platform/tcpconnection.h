#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// An IPv4 address, its four bytes in network order.
struct Ipv4Address {
  std::uint32_t networkOrder = 0;
  bool operator==(const Ipv4Address&) const = default;
};

// `text` read as a dotted IPv4 address the way inet_addr reads it (a.b.c.d, also in
// fewer parts, octal or hexadecimal); nothing for anything else, and for
// 255.255.255.255, which inet_addr cannot tell from a failure either.
std::optional<Ipv4Address> DottedAddress(const std::string& text);

// The first IPv4 address the system's resolver gives for `host`, or nothing. May block
// for as long as the resolver takes; callers that must not wait run it on a thread.
std::optional<Ipv4Address> LookUpIpv4(const std::string& host);

enum class WaitResult { kReady, kTimedOut, kFailed };

enum class ReceiveMode {
  kTake,  // the bytes received leave the connection
  kPeek,  // they stay, to be received again
};

enum class ReceiveResult {
  kReceived,    // at least one byte
  kNothingYet,  // no byte has arrived
  kClosed,      // the peer closed or reset the connection
  kFailed,
};

// A TCP connection whose every wait is bounded by its caller. The sockets are those of
// the system (Winsock 2 on Windows, started on first use); a peer that went away kills
// nothing, a send to it only fails.
class TcpConnection {
 public:
  TcpConnection() = default;
  ~TcpConnection() { Close(); }
  TcpConnection(const TcpConnection&) = delete;
  TcpConnection& operator=(const TcpConnection&) = delete;

  // Connects to `address`:`port`, waiting at most `wait` (closing a connection held
  // before). True once the peer accepted, also when it reset the connection before the
  // attempt could see it stand (PeerReset then says so); false when it was refused,
  // unreachable or too slow. The connection then sends without delay (no Nagle), a send
  // blocks at most `sendWait`, and urgent data stays out of band, where nothing reads
  // it: it neither enters what is received nor wakes a wait.
  bool Connect(Ipv4Address address, std::uint16_t port, std::chrono::milliseconds wait,
               std::chrono::milliseconds sendWait);
  bool IsOpen() const { return socket_ != kNone; }

  // Whether a call since the last Connect found that the peer reset the connection
  // (aborted it, TCP RST) rather than ended its stream in order. The system tells a
  // reset only once, to whichever call comes first, so it is kept here; Close keeps it.
  bool PeerReset() const { return peerReset_; }

  // Hands `bytes` to the system in one send; the count it took, or -1.
  std::int64_t Send(std::string_view bytes);
  // Receives up to `count` bytes of what has arrived, never waiting.
  ReceiveResult ReceiveNow(char* buffer, std::size_t count, ReceiveMode mode,
                           std::size_t* received);
  // Waits at most `wait` for bytes, or the end of the connection, to arrive.
  WaitResult WaitReadable(std::chrono::milliseconds wait);

  // Tells the peer that nothing more will be sent.
  void ShutdownSending();
  void Close();

 private:
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t socket_ = kNone;  // a descriptor, or a Winsock SOCKET
  bool peerReset_ = false;
};

}  // namespace platform
