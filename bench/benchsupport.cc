#include "benchsupport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <stdexcept>
#include <thread>

namespace bench {

namespace {

constexpr int kReceiveLimitMilliseconds = 30'000;
constexpr auto kProcessLimit = std::chrono::seconds(60);
constexpr auto kStartLimit = std::chrono::seconds(10);
constexpr auto kStopLimit = std::chrono::seconds(5);

std::runtime_error SystemError(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

// Pointers to the strings plus the closing null, as execve wants them.
std::vector<char*> PointerList(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Waits for readable data on `descriptor` for at most `milliseconds`.
bool WaitReadable(int descriptor, int milliseconds) {
  pollfd watched{descriptor, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&watched, 1, milliseconds);
  } while (ready < 0 && errno == EINTR);
  return ready == 1;
}

// Ends a child: TERM, and KILL when it is still there after kStopLimit.
void StopProcess(pid_t process) {
  ::kill(process, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kStopLimit;
  int status = 0;
  while (::waitpid(process, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(process, SIGKILL);
      ::waitpid(process, &status, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) throw SystemError("mkdtemp " + pattern);
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream output(path, std::ios::binary | std::ios::trunc);
  output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  output.close();
  if (!output) throw std::runtime_error("cannot write " + path);
}

std::string InstallProgram(const std::string& program, const std::string& folder) {
  std::filesystem::create_directories(folder);
  const std::string copy = folder + "/" + std::filesystem::path(program).filename().string();
  std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing);
  if (::chmod(copy.c_str(), 0755) != 0) throw SystemError("chmod " + copy);
  return copy;
}

// Starts `arguments` with standard input from /dev/null, standard output into a pipe
// whose reading end it returns in `output`, and standard error into `errorPath`
// (appended to). A null `environment` passes on this process's own.
pid_t SpawnWithOutputPipe(const std::vector<std::string>& arguments,
                          const std::vector<std::string>* environment, const std::string& errorPath,
                          const std::string& workingDirectory, int* output) {
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw SystemError("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (!workingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
  }
  std::vector<std::string> argumentCopy = arguments;
  std::vector<std::string> environmentCopy =
      environment ? *environment : std::vector<std::string>();
  pid_t process = -1;
  const int spawnError = ::posix_spawn(&process, argumentCopy[0].c_str(), &actions, nullptr,
                                       PointerList(argumentCopy).data(),
                                       environment ? PointerList(environmentCopy).data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (spawnError != 0) {
    ::close(pipeEnds[0]);
    errno = spawnError;
    throw SystemError("cannot start " + arguments[0]);
  }
  *output = pipeEnds[0];
  return process;
}

ProcessResult RunProcess(const ProcessRun& run) {
  const std::vector<std::string>& arguments = run.arguments;
  int output = -1;
  const pid_t process =
      SpawnWithOutputPipe(arguments, &run.environment, "/dev/null", run.workingDirectory, &output);

  ProcessResult result;
  const auto deadline = std::chrono::steady_clock::now() + kProcessLimit;
  char buffer[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !WaitReadable(output, static_cast<int>(left.count()))) {
      ::close(output);
      StopProcess(process);
      throw std::runtime_error(arguments[0] + " did not end within 60 seconds");
    }
    const ssize_t count = ::read(output, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    result.standardOutput.append(buffer, static_cast<size_t>(count));
  }
  ::close(output);
  int status = 0;
  rusage usage{};
  while (::wait4(process, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.minorFaults = usage.ru_minflt;
  result.userSeconds = static_cast<double>(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec / 1e6;
  result.systemSeconds = static_cast<double>(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec / 1e6;
  return result;
}

BackgroundProcess::~BackgroundProcess() { Stop(); }

void BackgroundProcess::Start(const std::vector<std::string>& arguments,
                              const std::string& logPath) {
  process_ = SpawnWithOutputPipe(arguments, nullptr, logPath.empty() ? "/dev/null" : logPath, "",
                                 &output_);
}

std::string BackgroundProcess::FirstLine() {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    char byte;
    if (left.count() <= 0 || !WaitReadable(output_, static_cast<int>(left.count())) ||
        ::read(output_, &byte, 1) != 1) {
      throw std::runtime_error("a child wrote no first line within 10 seconds");
    }
    if (byte == '\n') return line;
    line += byte;
  }
}

bool BackgroundProcess::Running() {
  int status = 0;
  if (process_ < 0) return false;
  if (::waitpid(process_, &status, WNOHANG) == 0) return true;
  process_ = -1;
  return false;
}

void BackgroundProcess::Stop() {
  if (output_ >= 0) ::close(output_);
  output_ = -1;
  if (process_ >= 0) StopProcess(process_);
  process_ = -1;
}

VideoServer::VideoServer(const std::string& vipsimPath) {
  // The simulator reports the port it picked on its first line.
  process_.Start({vipsimPath, "--listen", "127.0.0.1:0", "--idle-seconds", "30"}, "");
  const std::string line = process_.FirstLine();
  const std::string prefix = "listening on ";
  if (line.rfind(prefix, 0) != 0) throw std::runtime_error("vipsim said: " + line);
  address_ = line.substr(prefix.size());
  port_ = static_cast<std::uint16_t>(std::stoi(address_.substr(address_.rfind(':') + 1)));
}

WebServer::WebServer(const std::string& lighttpdPath, const std::string& rootFolder,
                     const std::string& cgiFolder) {
  std::filesystem::create_directories(rootFolder + "/www");
  // A port found free may be taken before lighttpd binds it: try a few.
  for (int attempt = 0; attempt < 3; ++attempt) {
    port_ = FindFreePort();
    WriteFile(rootFolder + "/lighttpd.conf",
              "server.modules = (\"mod_alias\", \"mod_cgi\")\n"
              "server.document-root = \"" +
                  rootFolder + "/www\"\n" + "server.bind = \"127.0.0.1\"\n" +
                  "server.port = " + std::to_string(port_) + "\n" +
                  "server.http-parseopts = (\"url-normalize\" => \"disable\")\n" +
                  "alias.url = (\"/cgi-bin/\" => \"" + cgiFolder + "/\")\n" +
                  "$HTTP[\"url\"] =~ \"^/cgi-bin/\" {\n" + "  cgi.assign = (\"\" => \"\")\n" +
                  "  cgi.execute-x-only = \"enable\"\n" + "}\n");
    process_.Start({lighttpdPath, "-D", "-f", rootFolder + "/lighttpd.conf"},
                   rootFolder + "/lighttpd.log");
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (process_.Running() && std::chrono::steady_clock::now() < deadline) {
      try {
        ::close(ConnectLoopback(port_));
        return;
      } catch (const std::runtime_error&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    process_.Stop();
  }
  throw std::runtime_error("lighttpd did not come up; see " + rootFolder + "/lighttpd.log");
}

HttpClient::HttpClient(std::uint16_t port) : port_(port) {}

HttpClient::~HttpClient() { Disconnect(); }

void HttpClient::Connect() {
  socket_ = ConnectLoopback(port_);
  received_.clear();
}

void HttpClient::Disconnect() {
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
}

bool HttpClient::Receive() {
  if (!WaitReadable(socket_, kReceiveLimitMilliseconds)) {
    throw std::runtime_error("no answer from the web server within 30 seconds");
  }
  char buffer[65536];
  const ssize_t count = ::recv(socket_, buffer, sizeof buffer, 0);
  if (count <= 0) return false;
  received_.append(buffer, static_cast<size_t>(count));
  return true;
}

std::string HttpClient::TakeLine() {
  size_t end;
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
  if (socket_ < 0) Connect();
  SendAll(socket_, "GET " + pathAndQuery + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");

  HttpResponse response;
  const std::string statusLine = TakeLine();
  if (statusLine.rfind("HTTP/1.", 0) != 0 || statusLine.size() < 12) {
    throw std::runtime_error("unexpected status line: " + statusLine);
  }
  response.status = std::stoi(statusLine.substr(9, 3));
  long contentLength = -1;
  bool chunked = false;
  bool closes = false;
  for (std::string line = TakeLine(); !line.empty(); line = TakeLine()) {
    std::string name = line.substr(0, line.find(':'));
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    const std::string value = line.substr(std::min(line.size(), name.size() + 2));
    if (name == "content-length") contentLength = std::stol(value);
    if (name == "transfer-encoding" && value.find("chunked") != std::string::npos) chunked = true;
    if (name == "connection" && value.find("close") != std::string::npos) closes = true;
  }
  if (chunked) {
    for (;;) {
      const size_t size = std::stoul(TakeLine(), nullptr, 16);
      if (size == 0) {
        while (!TakeLine().empty()) {
        }
        break;
      }
      response.body += Take(size);
      TakeLine();
    }
  } else if (contentLength >= 0) {
    response.body = Take(static_cast<size_t>(contentLength));
  } else {
    while (Receive()) {
    }
    response.body = std::move(received_);
    closes = true;
  }
  if (closes) Disconnect();
  return response;
}

int ConnectLoopback(std::uint16_t port) {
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
    const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) throw SystemError("send");
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
}

std::string ReceiveExact(int socket, size_t count) {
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

std::uint16_t FindFreePort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) throw SystemError("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(probe);
    throw SystemError("cannot find a free port");
  }
  ::close(probe);
  return ntohs(address.sin_port);
}

double Now() {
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
  asm volatile("" : : "g"(data) : "memory");
#else
  static const void* volatile sink;
  sink = data;
#endif
}

}  // namespace bench
