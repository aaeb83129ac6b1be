// Runs a program as a child process without a shell and collects what it
// writes to standard output. The end-to-end tests use it to start the CGI
// programs directly and to run curl.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct ChildRun {
  // arguments[0] is the program's path; it is not searched in PATH.
  std::vector<std::string> arguments;
  // The child's whole environment as "NAME=value" entries; nothing is
  // inherited, so a test states every variable the program may see.
  std::vector<std::string> environment;
  // Empty means the caller's current directory.
  std::filesystem::path workingDirectory;
  std::chrono::milliseconds timeout{10000};
  // When set, the most address space the child may map (RLIMIT_AS), in
  // bytes: an allocation past it fails in the child instead of succeeding.
  std::optional<std::uint64_t> addressSpaceLimit = std::nullopt;
};

struct ChildResult {
  // The exit code, or nothing when the program was ended by a signal.
  std::optional<int> exitCode;
  std::string standardOutput;
  // The most memory the child held resident at any moment, in KiB.
  long peakResidentKiB = 0;
};

// Starts the program, reads its standard output to the end and waits for it.
// Standard error is left connected to the caller's, so a failing program's
// complaints show up in the test log. Throws std::runtime_error when the
// program cannot be started or does not end within the timeout (it is then
// killed).
ChildResult RunChild(const ChildRun& run);

// The caller's own environment as "NAME=value" entries.
std::vector<std::string> CurrentEnvironment();

}  // namespace e2e
