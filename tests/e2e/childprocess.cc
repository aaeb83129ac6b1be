/*
 * Starts a program with fork and execve, with /dev/null as its input and a pipe as its output, and
 * returns that output, its exit code and its peak resident memory. Argument and environment
 * pointer arrays are built before fork. The child then redirects its input and output, changes
 * directory and limits its address space before exec; a second close-on-exec pipe carries back the
 * errno of whichever of these steps failed. The parent polls the output pipe until end of file or
 * the deadline, then checks wait4 once a millisecond under the same deadline. Each failure after
 * fork reaps the child before throwing.
 */
#include "childprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace e2e {

namespace {

std::string DescribeErrno(const std::string& what, int errorNumber) {
  return what + ": " + std::strerror(errorNumber);
}

// The pointers point into the buffers of `texts`, so `texts` must outlive them unchanged; the
// trailing nullptr is the terminator execve expects.
std::vector<char*> PointersTo(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (const std::string& text : texts) {
    pointers.push_back(const_cast<char*>(text.c_str()));
  }
  pointers.push_back(nullptr);
  return pointers;
}

void CloseIfOpen(int& descriptor) {
  if (descriptor >= 0) {
    ::close(descriptor);
    descriptor = -1;
  }
}

// Waits for the child to end; kills it first when `killFirst` is set.
void Reap(pid_t child, bool killFirst) {
  if (killFirst) {
    ::kill(child, SIGKILL);
  }
  int status = 0;
  // Only a signal interruption retries; any other failure ends the wait silently.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::vector<std::string> CurrentEnvironment() {
  std::vector<std::string> entries;
  // Each entry is copied, so the result stays valid if the environment changes later.
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    entries.emplace_back(*entry);
  }
  return entries;
}

ChildResult RunChild(const ChildRun& run) {
  if (run.arguments.empty()) {
    throw std::invalid_argument("runChild: no program given");
  }

  int outputPipe[2];
  // O_CLOEXEC keeps both ends out of the executed program; the child's standard output still works
  // because dup2 clears that flag on the new descriptor.
  if (::pipe2(outputPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error(DescribeErrno("pipe", errno));
  }
  // The child writes its exec error number here; a successful exec closes
  // it (close-on-exec), which the parent reads as end of file.
  int execErrorPipe[2];
  if (::pipe2(execErrorPipe, O_CLOEXEC) != 0) {
    const int errorNumber = errno;
    ::close(outputPipe[0]);
    ::close(outputPipe[1]);
    throw std::runtime_error(DescribeErrno("pipe", errorNumber));
  }

  // Everything the child needs is prepared before fork: after it only
  // async-signal-safe calls are allowed.
  std::vector<char*> argumentPointers = PointersTo(run.arguments);
  std::vector<char*> environmentPointers = PointersTo(run.environment);
  const std::string workingDirectory = run.workingDirectory.string();
  // Zero-initialized; it is read only when a limit is set.
  rlimit addressSpace{};
  if (run.addressSpaceLimit) {
    addressSpace.rlim_cur = addressSpace.rlim_max = *run.addressSpaceLimit;
  }

  const pid_t child = ::fork();
  if (child < 0) {
    const int errorNumber = errno;
    for (int descriptor : {outputPipe[0], outputPipe[1], execErrorPipe[0], execErrorPipe[1]}) {
      ::close(descriptor);
    }
    throw std::runtime_error(DescribeErrno("fork", errorNumber));
  }
  if (child == 0) {
    int errorNumber = 0;
    const int nullInput = ::open("/dev/null", O_RDONLY);
    if (nullInput < 0 || ::dup2(nullInput, STDIN_FILENO) < 0 ||
        ::dup2(outputPipe[1], STDOUT_FILENO) < 0) {
      errorNumber = errno;
    } else if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0) {
      errorNumber = errno;
    } else if (run.addressSpaceLimit && ::setrlimit(RLIMIT_AS, &addressSpace) != 0) {
      errorNumber = errno;
    } else {
      ::execve(argumentPointers[0], argumentPointers.data(), environmentPointers.data());
      // execve returns only on failure, so errno here holds its reason.
      errorNumber = errno;
    }
    (void)!::write(execErrorPipe[1], &errorNumber, sizeof errorNumber);
    ::_exit(127);
  }

  ::close(outputPipe[1]);
  ::close(execErrorPipe[1]);

  int execError = 0;
  ssize_t execErrorBytes;
  do {
    execErrorBytes = ::read(execErrorPipe[0], &execError, sizeof execError);
  } while (execErrorBytes < 0 && errno == EINTR);
  ::close(execErrorPipe[0]);
  // A positive count means the child sent an errno before exec; zero means end of file, so exec
  // succeeded and closed the write end.
  if (execErrorBytes > 0) {
    ::close(outputPipe[0]);
    Reap(child, false);
    throw std::runtime_error(DescribeErrno("cannot start " + run.arguments[0], execError));
  }

  ChildResult result;
  // One deadline bounds both the reading loop and the wait loop below.
  const auto deadline = std::chrono::steady_clock::now() + run.timeout;
  int output = outputPipe[0];
  char buffer[65536];
  while (output >= 0) {
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The cast truncates, so with 0.4 ms left the count is 0 and the child is killed instead of
    // polling with a zero timeout.
    if (remaining.count() <= 0) {
      CloseIfOpen(output);
      Reap(child, true);
      throw std::runtime_error(run.arguments[0] + " did not finish within " +
                               std::to_string(run.timeout.count()) + " ms");
    }
    pollfd waitFor{output, POLLIN, 0};
    const int ready = ::poll(&waitFor, 1, static_cast<int>(remaining.count()));
    if (ready < 0 && errno != EINTR) {
      const int errorNumber = errno;
      CloseIfOpen(output);
      Reap(child, true);
      throw std::runtime_error(DescribeErrno("poll", errorNumber));
    }
    // Zero means poll timed out and -1 here means EINTR; both go back to recheck the deadline.
    if (ready <= 0) {
      continue;
    }
    const ssize_t count = ::read(output, buffer, sizeof buffer);
    if (count > 0) {
      result.standardOutput.append(buffer, static_cast<size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      CloseIfOpen(output);
    }
  }

  // Standard output is closed; a program that closed it early but keeps
  // running still gets the rest of the time budget.
  for (;;) {
    int status = 0;
    rusage usage{};
    // WNOHANG keeps this from blocking past the deadline; on Linux ru_maxrss is reported in KiB.
    const pid_t ended = ::wait4(child, &status, WNOHANG, &usage);
    if (ended == child) {
      // A child ended by a signal leaves exitCode empty.
      if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
      }
      result.peakResidentKiB = usage.ru_maxrss;
      return result;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      Reap(child, true);
      throw std::runtime_error(run.arguments[0] + " did not end within " +
                               std::to_string(run.timeout.count()) + " ms");
    }
    ::usleep(1000);
  }
}

}  // namespace e2e
