/*
 * Runs the simulator program as a child process that listens on a loopback port chosen by the
 * system and records what it receives to a file. The constructor forks and execs it, then waits up
 * to ten seconds for its first output line, read through a pipe, and takes the port from it; with
 * no port it stops the child and throws. Stop sends SIGTERM, lets WaitForExit reap the child
 * within five seconds, then falls back to SIGKILL. Both set process_ to -1 once the child is
 * reaped, so later calls, including the destructor's, do nothing.
 */
#include "videoserver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "webserver.h"

namespace e2e {

namespace {

constexpr auto startTimeout = std::chrono::seconds(10);
constexpr auto stopTimeout = std::chrono::seconds(5);

std::string DescribeErrno(const std::string& what) { return what + ": " + std::strerror(errno); }

// Reads the child's first line of output, "listening on 127.0.0.1:PORT";
// an empty text when it ends or says nothing within the start timeout.
std::string ReadFirstLine(int output) {
  const auto deadline = std::chrono::steady_clock::now() + startTimeout;
  std::string line;
  // Reads one byte at a time so that nothing past the newline is taken; each poll waits only for
  // the time left before the shared deadline.
  while (line.empty() || line.back() != '\n') {
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd waitFor{output, POLLIN, 0};
    if (remaining.count() <= 0 || ::poll(&waitFor, 1, static_cast<int>(remaining.count())) == 0) {
      return "";
    }
    char byte;
    const ssize_t count = ::read(output, &byte, 1);
    // End of file or a real error gives up, while EINTR just goes round the loop again.
    if (count == 0 || (count < 0 && errno != EINTR)) {
      return "";
    }
    if (count == 1) {
      line += byte;
    }
  }
  return line;
}

}  // namespace

VideoServer::VideoServer(const std::vector<std::string>& options) {
  std::vector<std::string> arguments = {VIPSIM_PATH, "--listen", "127.0.0.1:0", "--record",
                                        folder_ / "received.bin"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  std::vector<char*> argumentPointers;
  for (std::string& argument : arguments) {
    argumentPointers.push_back(argument.data());
  }
  // execv needs a null-terminated array of pointers into arguments.
  argumentPointers.push_back(nullptr);

  int outputPipe[2];
  if (::pipe2(outputPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error(DescribeErrno("pipe"));
  }
  const pid_t parent = ::getpid();
  process_ = ::fork();
  if (process_ < 0) {
    ::close(outputPipe[0]);
    ::close(outputPipe[1]);
    throw std::runtime_error(DescribeErrno("fork"));
  }
  if (process_ == 0) {
    // A test that dies without its destructor must not leave vipsim behind.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, the death signal would never come, so the child
    // leaves at once.
    if (::getppid() != parent) {
      ::_exit(127);
    }
    const int nullInput = ::open("/dev/null", O_RDONLY);
    if (nullInput >= 0 && ::dup2(nullInput, STDIN_FILENO) >= 0 &&
        ::dup2(outputPipe[1], STDOUT_FILENO) >= 0) {
      ::execv(argumentPointers[0], argumentPointers.data());
    }
    ::_exit(127);
  }
  ::close(outputPipe[1]);
  // The write end is closed first so that ReadFirstLine sees end of file when the child exits.
  const std::string line = ReadFirstLine(outputPipe[0]);
  ::close(outputPipe[0]);

  constexpr std::string_view prefix = "listening on 127.0.0.1:";
  if (line.starts_with(prefix)) {
    port_ = static_cast<std::uint16_t>(std::stoi(line.substr(prefix.size())));
  }
  if (port_ == 0) {
    Stop();
    throw std::runtime_error(std::string(VIPSIM_PATH) + " did not report a port, it said: \"" +
                             line + "\"");
  }
}

VideoServer::~VideoServer() { Stop(); }

std::optional<int> VideoServer::WaitForExit(std::chrono::seconds limit) {
  if (process_ < 0) {
    return std::nullopt;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  // Checks every 10 ms instead of blocking, so the limit holds.
  while (::waitpid(process_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  process_ = -1;
  // A child ended by a signal gives no exit code, the same as a timeout.
  if (!WIFEXITED(status)) {
    return std::nullopt;
  }
  return WEXITSTATUS(status);
}

std::string VideoServer::RecordedBytes() const { return ReadFile(folder_ / "received.bin"); }

void VideoServer::Stop() {
  if (process_ < 0) {
    return;
  }
  ::kill(process_, SIGTERM);
  // process_ is still set only when the wait timed out, so SIGKILL and the blocking waitpid run
  // only for a child that is still alive.
  if (!WaitForExit(std::chrono::duration_cast<std::chrono::seconds>(stopTimeout)) &&
      process_ >= 0) {
    ::kill(process_, SIGKILL);
    ::waitpid(process_, nullptr, 0);
  }
  process_ = -1;
}

}  // namespace e2e
