// Feeds arbitrary bytes to seekgate's session as a video server's reply frame. A
// loopback listener plays the server: it answers the login with "206", sends the bytes
// after it and ends its side of the connection. The navigator must finish at once
// (its waits are 10 seconds; the closed connection ends them), and no allocation may
// exceed the reply frame cap whatever length the header announces.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sanitizer/allocator_interface.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "fuzz/require.h"
#include "gateway/archivenavigator.h"
#include "gateway/logger.h"
#include "gateway/navigationrequest.h"

namespace {

// The largest single allocation made while a session runs.
std::atomic<bool> watchingAllocations{false};
std::atomic<size_t> largestAllocation{0};

void OnAllocation(const volatile void*, size_t size) {
  if (!watchingAllocations.load(std::memory_order_relaxed)) return;
  size_t largest = largestAllocation.load(std::memory_order_relaxed);
  while (size > largest && !largestAllocation.compare_exchange_weak(largest, size)) {
  }
}

void OnFree(const volatile void*) {}

// A listening socket on a free loopback port, for the whole run.
int listener = -1;
uint16_t listenerPort = 0;

void OpenListener() {
  listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  Require(listener >= 0, "no socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  Require(::bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
              ::listen(listener, 16) == 0 &&
              ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0,
          "cannot listen on loopback");
  listenerPort = ntohs(address.sin_port);
}

void SendAll(int connection, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;  // the navigator went away early: it read what it wanted
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
}

// Plays the video server for one session: accepts the navigator, sends `served`, ends
// the sending side, and takes what the navigator sends until it closes.
void ServeOnce(std::string served) {
  const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  Require(connection >= 0, "accept failed");
  SendAll(connection, served);
  ::shutdown(connection, SHUT_WR);
  char discarded[512];
  while (::recv(connection, discarded, sizeof discarded, 0) > 0) {
  }
  ::close(connection);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The navigator prints its status line on standard output; the fuzzer reports on
  // standard error.
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) ::dup2(null, STDOUT_FILENO);
  OpenListener();
  __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnFree);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // "206" and its NUL accept the login; the input is what follows: the reply frame.
  std::string served("206", 4);
  served.append(reinterpret_cast<const char*>(data), size);
  std::thread server(ServeOnce, std::move(served));

  NavigationRequest request;
  request.server_name = "127.0.0.1:" + std::to_string(listenerPort);
  request.sender_name = "camera";
  request.login = "login";
  request.password = "password";
  request.command = 5;
  // Never written: none of the log files exists.
  const LogPaths logPaths = LogPathsIn("/nonexistent");
  CLogger gatewayLog(logPaths.gateway);
  const SessionLimits limits;
  {
    CArchiveNavigator navigator(gatewayLog, logPaths, limits);
    navigator.Init(request);
    largestAllocation = 0;
    watchingAllocations = true;
    const bool attached = navigator.OpenArchiveStream(false);
    if (attached) navigator.ChangeDirection();
    watchingAllocations = false;
    Require(attached, "the session did not attach");
  }
  server.join();
  // The cap a video server's frame may not pass, 1 MiB, stated here as a number: a cap
  // raised by mistake in the session's limits must not raise it for this check too.
  constexpr size_t kReplyFrameCap = 1 << 20;
  Require(largestAllocation <= kReplyFrameCap, "an allocation exceeded the reply frame cap");
  return 0;
}
