// What the benchmarks share beyond the harness of the tests: a small HTTP/1.1
// client, a bare TCP exchange on the loopback interface, and the arithmetic of
// the figures. Every wait has a limit, so a benchmark ends by itself even when
// a peer misbehaves.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// The helpers throw std::runtime_error on failure, so that the destructors of
// the children and folders run; each benchmark's main catches it, prints it
// and ends with status 1. Child processes, lighttpd, vipsim and temporary
// folders come from the harness the tests use (tests/harness).

struct HttpResponse {
  int status = 0;
  std::string body;
};

// Sequential GET requests over one kept-alive HTTP/1.1 connection to
// 127.0.0.1, connecting anew when the server closes it.
class HttpClient {
 public:
  explicit HttpClient(std::uint16_t port);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Throws when the server does not answer within 30 seconds or breaks the protocol.
  HttpResponse Get(const std::string& pathAndQuery);

 private:
  void Connect();
  void Disconnect();
  // Appends what arrives to `received_`; false when the server closed.
  bool Receive();
  std::string TakeLine();
  std::string Take(size_t count);

  std::uint16_t port_;
  int socket_ = -1;
  std::string received_;
};

// A connected TCP socket to 127.0.0.1:port, TCP_NODELAY set; throws on failure.
int ConnectLoopback(std::uint16_t port);
// Sends all of `bytes`; throws on failure.
void SendAll(int socket, std::string_view bytes);
// Receives exactly `count` bytes within 30 seconds; throws otherwise.
std::string ReceiveExact(int socket, size_t count);

// Seconds since an arbitrary start, from the monotonic clock.
double Now();

// Runs `run` `repetitions` times and returns each time in seconds.
std::vector<double> Measure(int repetitions, const std::function<void()>& run);

double Median(std::vector<double> values);
double Minimum(const std::vector<double>& values);
double Mean(const std::vector<double>& values);

// Page faults of this process so far that were served from memory.
long MinorFaultsSoFar();

// Keeps the compiler from dropping work whose result is never read.
void KeepAlive(const void* data);

}  // namespace bench
