/*
 * Runs programs as child processes without a shell. RunChild starts the child with posix_spawn, or
 * by fork and exec when an address space limit must be set, reads its standard output until end of
 * file, then waits for its exit and resource use, both under one deadline. When peak memory is
 * measured, the program runs under the peakmemory helper, whose report pipe is read after the
 * helper exits. BackgroundProcess forks a long-running child whose first output line FirstLine
 * reads, and Stop ends it with TERM, then KILL.
 */
#include "childprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

// Read by CurrentEnvironment and passed unchanged to a background child.
extern char** environ;

namespace e2e {

namespace {

constexpr auto kStopLimit = std::chrono::seconds(5);

std::string DescribeErrno(const std::string& what, int errorNumber) {
  return what + ": " + std::strerror(errorNumber);
}

// The pointers point into `texts` and stay valid only while it lives unchanged; the final null
// ends the array as exec expects.
std::vector<char*> PointersTo(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Leaves -1 behind, so a second call or a later >= 0 check sees it closed.
void CloseIfOpen(int& descriptor) {
  if (descriptor >= 0) ::close(descriptor);
  descriptor = -1;
}

// Waits for the child to end; kills it first when `killFirst` is set.
void Reap(pid_t child, bool killFirst) {
  if (killFirst) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

// The pipe's two ends, both closed on exec.
void MakePipe(int ends[2]) {
  // dup2 onto a standard descriptor drops close-on-exec on the copy, so only the redirected ends
  // reach the program.
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error(DescribeErrno("pipe", errno));
}

// The descriptor on which peakmemory reports to us, in the child.
constexpr int kReportDescriptor = 3;

// Starts a child the cheap way (no copy of this process's memory), standard input
// from run.standardInput (/dev/null when empty), standard output into `outputEnd`, and `reportEnd`
// (when not -1) as kReportDescriptor. Returns the error number of a failed start, or 0.
int Spawn(const ChildRun& run, int outputEnd, int reportEnd, pid_t* child) {
  // The actions run in the child in the order added, before the program starts.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string inputPath =
      run.standardInput.empty() ? std::string("/dev/null") : run.standardInput.string();
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outputEnd, STDOUT_FILENO);
  if (reportEnd >= 0) posix_spawn_file_actions_adddup2(&actions, reportEnd, kReportDescriptor);
  const std::string errorPath = run.standardError.string();
  if (!errorPath.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
  }
  const std::string workingDirectory = run.workingDirectory.string();
  if (!workingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
  }
  // The temporary pointer arrays last until the end of this statement, which covers the whole
  // call.
  const int error =
      ::posix_spawn(child, run.arguments[0].c_str(), &actions, nullptr,
                    PointersTo(run.arguments).data(), PointersTo(run.environment).data());
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

// Starts a child by fork, for what a spawned child cannot be given: a limit of
// its address space. Returns the error number of a failed start, or 0.
int ForkAndExec(const ChildRun& run, int outputEnd, int reportEnd, pid_t* child) {
  // The child writes its exec error number here; a successful exec closes it
  // (close-on-exec), which reads as end of file.
  int execError[2];
  MakePipe(execError);
  // Everything the child needs is prepared before fork: after it only
  // async-signal-safe calls are allowed.
  std::vector<char*> arguments = PointersTo(run.arguments);
  std::vector<char*> environment = PointersTo(run.environment);
  const std::string workingDirectory = run.workingDirectory.string();
  const std::string errorPath = run.standardError.string();
  rlimit addressSpace{};
  // Soft and hard limit alike, so the child cannot raise it again; RunChild comes here only when a
  // limit is set.
  addressSpace.rlim_cur = addressSpace.rlim_max = run.addressSpaceLimit.value_or(RLIM_INFINITY);

  *child = ::fork();
  if (*child < 0) {
    const int errorNumber = errno;
    ::close(execError[0]);
    ::close(execError[1]);
    return errorNumber;
  }
  // In the child each failure keeps errno and falls through to the report below.
  if (*child == 0) {
    int errorNumber = 0;
    const int nullInput = ::open("/dev/null", O_RDONLY);
    // Without an error path, dup2 of standard error onto itself changes nothing.
    const int errorOutput = errorPath.empty()
                                ? STDERR_FILENO
                                : ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (nullInput < 0 || errorOutput < 0 || ::dup2(nullInput, STDIN_FILENO) < 0 ||
        ::dup2(outputEnd, STDOUT_FILENO) < 0 || ::dup2(errorOutput, STDERR_FILENO) < 0 ||
        (reportEnd >= 0 && ::dup2(reportEnd, kReportDescriptor) < 0)) {
      errorNumber = errno;
    } else if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0) {
      errorNumber = errno;
    } else if (::setrlimit(RLIMIT_AS, &addressSpace) != 0) {
      errorNumber = errno;
    } else {
      ::execve(arguments[0], arguments.data(), environment.data());
      errorNumber = errno;
    }
    (void)!::write(execError[1], &errorNumber, sizeof errorNumber);
    ::_exit(127);
  }
  ::close(execError[1]);
  // The write end was closed above, so a successful exec leaves no writer and the read sees end of
  // file.
  int errorNumber = 0;
  ssize_t count;
  do {
    count = ::read(execError[0], &errorNumber, sizeof errorNumber);
  } while (count < 0 && errno == EINTR);
  ::close(execError[0]);
  // Bytes mean an error number from the child, which exits with 127 and is reaped here.
  if (count > 0) {
    Reap(*child, false);
    return errorNumber;
  }
  return 0;
}

// Takes peakmemory's line "<peak KiB> <exit code>" from the pipe and closes it.
void ReadPeakMemoryReport(int* report, ChildResult* result) {
  // Zero-filled and read one byte short, so sscanf always meets a terminating zero.
  char line[64] = {};
  ssize_t count;
  do {
    count = ::read(*report, line, sizeof line - 1);
  } while (count < 0 && errno == EINTR);
  CloseIfOpen(*report);
  long peak = 0;
  int exitCode = -1;
  // No bytes, or a line that is not two numbers, fails the whole run.
  if (count <= 0 || std::sscanf(line, "%ld %d", &peak, &exitCode) != 2) {
    throw std::runtime_error("peakmemory gave no report");
  }
  result->peakResidentKiB = peak;
  // A negative code in the report is stored as no exit code.
  result->exitCode = exitCode >= 0 ? std::optional<int>(exitCode) : std::nullopt;
}

double Seconds(const timeval& time) {
  // For example, 2 s and 500000 µs give 2.5.
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

}  // namespace

std::vector<std::string> CurrentEnvironment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    entries.emplace_back(*entry);
  }
  return entries;
}

ChildResult RunChild(const ChildRun& requested) {
  if (requested.arguments.empty()) throw std::invalid_argument("RunChild: no program given");

  // Measured, the program runs under peakmemory, which reports on a pipe of its own.
  ChildRun run = requested;
  int reportPipe[2] = {-1, -1};
  // For example, {/bin/x, a} becomes {PEAKMEMORY_PATH, 3, /bin/x, a}: the helper starts the
  // program and reports on descriptor 3.
  if (run.peakMemory == PeakMemory::kMeasured) {
    MakePipe(reportPipe);
    run.arguments.insert(run.arguments.begin(),
                         {PEAKMEMORY_PATH, std::to_string(kReportDescriptor)});
  }

  int outputPipe[2];
  MakePipe(outputPipe);
  pid_t child = -1;
  // Without a report pipe, reportPipe[1] is -1 and neither start path places descriptor 3.
  const int startError = run.addressSpaceLimit
                             ? ForkAndExec(run, outputPipe[1], reportPipe[1], &child)
                             : Spawn(run, outputPipe[1], reportPipe[1], &child);
  ::close(outputPipe[1]);
  // The parent's write ends close so the output pipe reads end of file once the child's copies
  // close.
  CloseIfOpen(reportPipe[1]);
  if (startError != 0) {
    ::close(outputPipe[0]);
    CloseIfOpen(reportPipe[0]);
    throw std::runtime_error(DescribeErrno("cannot start " + run.arguments[0], startError));
  }

  ChildResult result;
  // One deadline covers both reading the output and waiting for the exit.
  const auto deadline = std::chrono::steady_clock::now() + run.timeout;
  int output = outputPipe[0];
  char buffer[65536];
  while (output >= 0) {
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Time is up: the child is killed and reaped before the throw, so nothing is left running.
    if (remaining.count() <= 0) {
      CloseIfOpen(output);
      CloseIfOpen(reportPipe[0]);
      Reap(child, true);
      throw std::runtime_error(run.arguments[0] + " did not finish within " +
                               std::to_string(run.timeout.count()) + " ms");
    }
    pollfd waitFor{output, POLLIN, 0};
    const int ready = ::poll(&waitFor, 1, static_cast<int>(remaining.count()));
    if (ready < 0 && errno != EINTR) {
      const int errorNumber = errno;
      CloseIfOpen(output);
      CloseIfOpen(reportPipe[0]);
      Reap(child, true);
      throw std::runtime_error(DescribeErrno("poll", errorNumber));
    }
    // A poll timeout or interrupt loops back to the deadline check.
    if (ready <= 0) continue;
    const ssize_t count = ::read(output, buffer, sizeof buffer);
    if (count > 0) {
      result.standardOutput.append(buffer, static_cast<size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      CloseIfOpen(output);
    }
  }

  // Standard output is closed; a program that closed it early but keeps
  // running still gets the rest of the time budget. A descriptor of the child
  // tells the moment it ends, so that no time is lost between its end and ours.
  const int childEnd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
  // wait4 with WNOHANG checks without blocking; between checks the pidfd, readable once the child
  // ends, is polled, or 1 ms is slept when none could be opened.
  for (;;) {
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, WNOHANG, &usage) == child) {
      if (childEnd >= 0) ::close(childEnd);
      if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
      result.minorFaults = usage.ru_minflt;
      result.userSeconds = Seconds(usage.ru_utime);
      result.systemSeconds = Seconds(usage.ru_stime);
      // The report is read only after the helper has exited, so its whole line is already in the
      // pipe.
      if (reportPipe[0] >= 0) ReadPeakMemoryReport(&reportPipe[0], &result);
      return result;
    }
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (remaining.count() <= 0) {
      if (childEnd >= 0) ::close(childEnd);
      CloseIfOpen(reportPipe[0]);
      Reap(child, true);
      throw std::runtime_error(run.arguments[0] + " did not end within " +
                               std::to_string(run.timeout.count()) + " ms");
    }
    if (childEnd >= 0) {
      pollfd waitFor{childEnd, POLLIN, 0};
      ::poll(&waitFor, 1, static_cast<int>(remaining.count()));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
}

BackgroundProcess::~BackgroundProcess() { Stop(); }

void BackgroundProcess::Start(const std::vector<std::string>& arguments,
                              const std::filesystem::path& errorPath) {
  // Any earlier child is stopped first, so one object runs at most one child.
  Stop();
  int outputPipe[2];
  MakePipe(outputPipe);
  std::vector<char*> argumentPointers = PointersTo(arguments);
  const std::string error = errorPath.string();
  // Taken before fork so the child can tell whether this process ended before the death signal was
  // set.
  const pid_t parent = ::getpid();
  process_ = ::fork();
  if (process_ < 0) {
    const int errorNumber = errno;
    ::close(outputPipe[0]);
    ::close(outputPipe[1]);
    throw std::runtime_error(DescribeErrno("fork", errorNumber));
  }
  if (process_ == 0) {
    // A caller that dies without its destructor must not leave the server behind.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent already ended, so no death signal would ever come.
    if (::getppid() != parent) ::_exit(127);
    const int nullInput = ::open("/dev/null", O_RDONLY);
    const int errorOutput =
        error.empty() ? STDERR_FILENO : ::open(error.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // A failed redirection, or an exec that returns, ends the child with 127.
    if (nullInput >= 0 && errorOutput >= 0 && ::dup2(nullInput, STDIN_FILENO) >= 0 &&
        ::dup2(outputPipe[1], STDOUT_FILENO) >= 0 && ::dup2(errorOutput, STDERR_FILENO) >= 0) {
      ::execve(argumentPointers[0], argumentPointers.data(), environ);
    }
    ::_exit(127);
  }
  ::close(outputPipe[1]);
  output_ = outputPipe[0];
}

// Reading one byte at a time takes nothing past the line end out of the pipe.
std::string BackgroundProcess::FirstLine(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::string line;
  for (;;) {
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd waitFor{output_, POLLIN, 0};
    if (output_ < 0 || remaining.count() <= 0 ||
        ::poll(&waitFor, 1, static_cast<int>(remaining.count())) == 0) {
      return "";
    }
    char byte;
    const ssize_t count = ::read(output_, &byte, 1);
    // End of file or a read error gives an empty line, losing any partial one; an interrupted read
    // loops.
    if (count == 0 || (count < 0 && errno != EINTR)) return "";
    if (count == 1 && byte == '\n') return line;
    if (count == 1) line += byte;
  }
}

std::optional<int> BackgroundProcess::WaitForExit(std::chrono::milliseconds limit) {
  if (process_ < 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  // Checks every 10 ms without blocking until the child is reaped or the limit passes.
  while (::waitpid(process_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  process_ = -1;
  CloseIfOpen(output_);
  if (!WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

void BackgroundProcess::Stop() {
  // The pipe closes first, so a child still writing to it gets a broken pipe rather than blocking.
  CloseIfOpen(output_);
  if (process_ < 0) return;
  ::kill(process_, SIGTERM);
  // WaitForExit clears process_ when it reaps; a child still there is killed and reaped here.
  if (!WaitForExit(kStopLimit) && process_ >= 0) {
    Reap(process_, true);
    process_ = -1;
  }
}

}  // namespace e2e
