// Runs programs as child processes without a shell: to the end, collecting what
// they write to standard output and what they cost, the way a web server runs a
// CGI program; or in the background, until stopped. The tests and the benchmarks
// start every program through here.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// Whether RunChild measures the most memory the child held. Measuring starts the
// child through a small helper process, which costs a little time.
enum class PeakMemory { kNotMeasured, kMeasured };

struct ChildRun {
  // arguments[0] is the program's path; it is not searched in PATH.
  std::vector<std::string> arguments;
  // The child's whole environment as "NAME=value" entries; nothing is
  // inherited, so a caller states every variable the program may see.
  std::vector<std::string> environment;
  // Empty means the caller's current directory.
  std::filesystem::path workingDirectory;
  std::chrono::milliseconds timeout{10000};
  // When set, the most address space the child may map (RLIMIT_AS), in
  // bytes: an allocation past it fails in the child instead of succeeding.
  std::optional<std::uint64_t> addressSpaceLimit = std::nullopt;
  // Where standard error goes, appended to: empty means the caller's own, so
  // that a failing program's complaints show up in the test log.
  std::filesystem::path standardError = {};
  // The file standard input reads: empty means /dev/null. (Not for a child started with
  // an address space limit.)
  std::filesystem::path standardInput = {};
  PeakMemory peakMemory = PeakMemory::kNotMeasured;
};

struct ChildResult {
  // The exit code, or nothing when the program was ended by a signal.
  std::optional<int> exitCode;
  std::string standardOutput;
  // The most memory the child held resident at any moment, in KiB, when measured
  // (PeakMemory::kMeasured); 0 otherwise.
  long peakResidentKiB = 0;
  // Page faults served without reading a disk: each page of fresh memory the
  // child touched, among others.
  long minorFaults = 0;
  // Processor time in the program and in the kernel on its behalf.
  double userSeconds = 0;
  double systemSeconds = 0;
};

// Starts the program with standard input from run.standardInput and standard output
// into a pipe, reads the pipe to its end and waits for the program. Throws
// std::runtime_error when the program cannot be started or does not end within
// the timeout (it is then killed).
ChildResult RunChild(const ChildRun& run);

// The caller's own environment as "NAME=value" entries.
std::vector<std::string> CurrentEnvironment();

// A child process that runs until it ends by itself or is stopped: a server
// beside a test or a benchmark. It dies with the caller if the caller dies
// without stopping it. The destructor stops it.
class BackgroundProcess {
 public:
  BackgroundProcess() = default;
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  // Starts `arguments` with the caller's environment, standard input from
  // /dev/null, standard output into a pipe that FirstLine reads, and standard
  // error appended to `errorPath` (the caller's own when empty). Throws
  // std::runtime_error when it cannot start.
  void Start(const std::vector<std::string>& arguments, const std::filesystem::path& errorPath);

  // The first line the child writes to standard output, without its line end;
  // empty when it writes none within `limit` or ends first.
  std::string FirstLine(std::chrono::milliseconds limit);

  // Waits at most `limit` for the child to end by itself; its exit code, or
  // nothing when it still runs or was ended by a signal.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit);

  // Ends the child: TERM, then KILL when it is still there after five seconds.
  void Stop();

  pid_t ProcessId() const { return process_; }

 private:
  pid_t process_ = -1;
  int output_ = -1;
};

}  // namespace e2e
