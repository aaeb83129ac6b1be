// What the benchmarks share: a temporary folder, child processes run the way a
// web server runs a CGI program, lighttpd and vipsim as children on 127.0.0.1,
// a small HTTP/1.1 client, and the arithmetic of the figures. Everything stays
// on the loopback interface and every wait has a limit, so a benchmark ends by
// itself even when a peer misbehaves.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// The helpers throw std::runtime_error on failure, so that the destructors of
// the children and folders run; each benchmark's main catches it, prints it
// and ends with status 1.

// A fresh folder under the system's temporary folder, removed with its content
// by the destructor.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::string& prefix);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Writes `bytes` to `path`, creating the parent folders; throws on failure.
void WriteFile(const std::string& path, std::string_view bytes);

// Copies an executable file into `folder`, keeping its name, mode 0755.
std::string InstallProgram(const std::string& program, const std::string& folder);

struct ProcessRun {
  std::vector<std::string> arguments;    // arguments[0] is the program's path
  std::vector<std::string> environment;  // the whole environment, "NAME=value"
  std::string workingDirectory;          // empty: the caller's
};

struct ProcessResult {
  int exitStatus = -1;  // -1 when ended by a signal
  std::string standardOutput;
  // What the program cost the system: page faults served from memory (each
  // page of fresh memory it touched), and processor time in the program and
  // in the kernel.
  long minorFaults = 0;
  double userSeconds = 0;
  double systemSeconds = 0;
};

// Starts the program with standard input from /dev/null and standard output
// into a pipe, reads the pipe to its end and waits for the program, as a web
// server does with a CGI program. Standard error goes to /dev/null. Throws
// when it cannot start or takes longer than 60 seconds (it is then killed).
ProcessResult RunProcess(const ProcessRun& run);

// A child process that runs until the destructor stops it (TERM, then KILL
// after five seconds).
class BackgroundProcess {
 public:
  BackgroundProcess() = default;
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  // Starts `arguments` with standard output into a pipe that firstLine reads,
  // and standard error appended to `logPath` (or /dev/null when empty).
  void Start(const std::vector<std::string>& arguments, const std::string& logPath);
  // The first line the child writes to standard output, within ten seconds.
  std::string FirstLine();
  // True while the child has not ended.
  bool Running();
  void Stop();

 private:
  pid_t process_ = -1;
  int output_ = -1;
};

// vipsim serving every connection on a free port of 127.0.0.1 until stopped.
class VideoServer {
 public:
  explicit VideoServer(const std::string& vipsimPath);
  // "127.0.0.1:<port>", as seekgate's server_name.
  const std::string& address() const { return address_; }
  std::uint16_t port() const { return port_; }

 private:
  BackgroundProcess process_;
  std::string address_;
  std::uint16_t port_ = 0;
};

// lighttpd with mod_cgi on a free port of 127.0.0.1: every executable file of
// `cgiFolder` answers at /cgi-bin/<name>, started in that folder.
class WebServer {
 public:
  WebServer(const std::string& lighttpdPath, const std::string& rootFolder,
            const std::string& cgiFolder);
  std::uint16_t port() const { return port_; }

 private:
  BackgroundProcess process_;
  std::uint16_t port_ = 0;
};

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

// A free port of 127.0.0.1 at the moment of asking.
std::uint16_t FindFreePort();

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
