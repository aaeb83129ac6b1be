#include "benchsupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <numeric>
#include <stdexcept>

namespace bench {

namespace {

// Used by both HttpClient::Receive and ReceiveExact; their error texts say 30 seconds, so change
// them together.
constexpr int kReceiveLimitMilliseconds = 30'000;

std::runtime_error SystemError(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

// Waits for readable data on `descriptor` for at most `milliseconds`.
bool WaitReadable(int descriptor, int milliseconds) {
  pollfd watched{descriptor, POLLIN, 0};
  int ready;
  // A signal restarts poll with the full limit again, so repeated signals can stretch the wait.
  do {
    ready = ::poll(&watched, 1, milliseconds);
  } while (ready < 0 && errno == EINTR);
  return ready == 1;
}

}  // namespace

HttpClient::HttpClient(std::uint16_t port) : port_(port) {}

HttpClient::~HttpClient() { Disconnect(); }

void HttpClient::Connect() {
  socket_ = ConnectLoopback(port_);
  // Drops bytes left from an earlier connection so they are not read as the start of the new
  // answer.
  received_.clear();
}

void HttpClient::Disconnect() {
  // -1 marks no connection, so a second call, or the destructor after Get has closed, closes
  // nothing.
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
}

bool HttpClient::Receive() {
  if (!WaitReadable(socket_, kReceiveLimitMilliseconds)) {
    throw std::runtime_error("no answer from the web server within 30 seconds");
  }
  char buffer[65536];
  const ssize_t count = ::recv(socket_, buffer, sizeof buffer, 0);
  // Both an orderly close (0) and an error (-1) return false.
  if (count <= 0) return false;
  received_.append(buffer, static_cast<size_t>(count));
  return true;
}

std::string HttpClient::TakeLine() {
  size_t end;
  // A line may arrive over several recv calls, so the search repeats after each one.
  while ((end = received_.find("\r\n")) == std::string::npos) {
    if (!Receive()) throw std::runtime_error("the web server closed inside a line");
  }
  std::string line = received_.substr(0, end);
  received_.erase(0, end + 2);
  return line;
}

std::string HttpClient::Take(size_t count) {
  while (received_.size() < count) {
    if (!Receive()) throw std::runtime_error("the web server closed inside a body");
  }
  std::string bytes = received_.substr(0, count);
  received_.erase(0, count);
  return bytes;
}

HttpResponse HttpClient::Get(const std::string& pathAndQuery) {
  // The first Get connects, and so does the first after a server that closed; requests then reuse
  // the connection.
  if (socket_ < 0) Connect();
  SendAll(socket_, "GET " + pathAndQuery + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");

  HttpResponse response;
  const std::string statusLine = TakeLine();
  // In "HTTP/1.1 200 OK" characters 9 to 11 are "200"; the size check guarantees all three exist.
  if (statusLine.rfind("HTTP/1.", 0) != 0 || statusLine.size() < 12) {
    throw std::runtime_error("unexpected status line: " + statusLine);
  }
  response.status = std::stoi(statusLine.substr(9, 3));
  long contentLength = -1;
  bool chunked = false;
  bool closes = false;
  for (std::string line = TakeLine(); !line.empty(); line = TakeLine()) {
    // Without a colon the whole line becomes the name, and the std::min below makes the value
    // empty.
    std::string name = line.substr(0, line.find(':'));
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    // Assumes one space after the colon: for "Content-Length: 42" the name has 14 characters, so
    // the value starts at 16 and is "42".
    const std::string value = line.substr(std::min(line.size(), name.size() + 2));
    if (name == "content-length") contentLength = std::stol(value);
    if (name == "transfer-encoding" && value.find("chunked") != std::string::npos) chunked = true;
    if (name == "connection" && value.find("close") != std::string::npos) closes = true;
  }
  if (chunked) {
    for (;;) {
      // The size is hex: "1a" gives 26; stoul stops at a ';' extension. Size 0 ends the body, then
      // trailer lines are skipped up to the empty one.
      const size_t size = std::stoul(TakeLine(), nullptr, 16);
      if (size == 0) {
        while (!TakeLine().empty()) {
        }
        break;
      }
      response.body += Take(size);
      // Consumes the CR LF that ends each chunk's data.
      TakeLine();
    }
  } else if (contentLength >= 0) {
    response.body = Take(static_cast<size_t>(contentLength));
  } else {
    // With neither length nor chunking the body ends when the server closes, so everything up to
    // the close is the body.
    while (Receive()) {
    }
    response.body = std::move(received_);
    closes = true;
  }
  if (closes) Disconnect();
  return response;
}

int ConnectLoopback(std::uint16_t port) {
  // SOCK_CLOEXEC keeps child processes started later from inheriting the socket.
  const int connection = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connection < 0) throw SystemError("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(connection);
    throw SystemError("connect to 127.0.0.1:" + std::to_string(port));
  }
  const int yes = 1;
  ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  return connection;
}

void SendAll(int socket, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE.
    const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) throw SystemError("send");
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
}

std::string ReceiveExact(int socket, size_t count) {
  // Sized up front so recv writes straight into the result.
  std::string bytes(count, '\0');
  size_t received = 0;
  while (received < count) {
    if (!WaitReadable(socket, kReceiveLimitMilliseconds)) {
      throw std::runtime_error("no answer within 30 seconds");
    }
    const ssize_t got = ::recv(socket, bytes.data() + received, count - received, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) throw std::runtime_error("the peer closed early");
    received += static_cast<size_t>(got);
  }
  return bytes;
}

double Now() {
  // The clock's start is arbitrary; only differences of two calls mean anything.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::vector<double> Measure(int repetitions, const std::function<void()>& run) {
  std::vector<double> seconds;
  seconds.reserve(static_cast<size_t>(repetitions));
  for (int i = 0; i < repetitions; ++i) {
    const double start = Now();
    run();
    seconds.push_back(Now() - start);
  }
  return seconds;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  // For an even count this is the upper middle value: 4 values give index 2, with no averaging.
  const size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle),
                   values.end());
  return values[middle];
}

double Minimum(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double Mean(const std::vector<double>& values) {
  return values.empty() ? 0
                        : std::accumulate(values.begin(), values.end(), 0.0) /
                              static_cast<double>(values.size());
}

long MinorFaultsSoFar() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

void KeepAlive(const void* data) {
#if defined(__GNUC__)
  // The empty asm takes the pointer as input and clobbers memory, so the compiler must keep the
  // writes that produced the bytes.
  asm volatile("" : : "g"(data) : "memory");
#else
  static const void* volatile sink;
  sink = data;
#endif
}

}  // namespace bench
