// Runs the three readers of stream.ini over files that a script gone wrong or an attacker
// could leave: senderlist (as a web server starts it), lmcheck, and the configurator's
// reader (this program again, in a fresh process, calling LoadConfiguration). Each run
// is timed and its peak memory measured; the goals are a few seconds and a small
// multiple of the file's size, whatever the file holds.
//
//   build/bin/hostile_bench
//
// The answers themselves are checked by the tests (tests/faults, tests/site,
// tests/lmcheck); here a reader only has to end by itself with an exit code it
// documents.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "cgirun.h"
#include "childprocess.h"
#include "platform/streamini.h"
#include "site/confstore.h"

namespace {

namespace fs = std::filesystem;

// A file that reads in no more than this many seconds, in no more memory than this
// multiple of its size (plus what any process needs), meets the goal. The multiple is
// set by the worst file that still makes a list: a million sections of one camera each,
// 26 bytes a server in the file, about 200 in the server records lmcheck and the
// configurator keep.
constexpr double kGoalSeconds = 5.0;
constexpr double kGoalMemoryFactor = 10.0;
constexpr double kBaseMebibytes = 32.0;

struct HostileFile {
  const char* name;
  std::string (*make)();
};

std::string RepeatedHeader() {
  std::string text = "[s]\r\nsender0=a\r\n";
  while (text.size() + 5 <= platform::kStreamIniSizeLimit) text += "[S]\r\n";
  return text;
}

std::string MillionSections() {
  std::string text;
  for (int section = 0; section < 1'000'000; ++section) {
    text += "[s" + std::to_string(section) + "]\r\nsender0=c" + std::to_string(section) + "\r\n";
  }
  return text;
}

std::string LongLine() { return "[s]\r\nsender0=" + std::string(50'000'000, 'x') + "\r\n"; }

std::string OverTheLimit() {
  std::string text;
  while (text.size() <= platform::kStreamIniSizeLimit) text += "[s]\r\nsender0=c\r\n";
  return text;
}

std::string BinaryJunk() {
  std::mt19937 random(20261213);
  std::string text(16 << 20, '\0');
  for (char& byte : text) byte = static_cast<char>(random());
  return text;
}

const HostileFile kFiles[] = {
    {"one header repeated to 64 MiB", RepeatedHeader},
    {"a million sections", MillionSections},
    {"a 50 MB line", LongLine},
    {"64 MiB + 1", OverTheLimit},
    {"16 MiB of binary junk", BinaryJunk},
};

struct Reading {
  double seconds = 0;
  double peakMebibytes = 0;
  int exitCode = -1;
};

Reading Run(e2e::ChildRun run) {
  run.timeout = std::chrono::seconds(120);
  run.peakMemory = e2e::PeakMemory::kMeasured;
  run.standardError = "/dev/null";
  const double start = bench::Now();
  const e2e::ChildResult result = e2e::RunChild(run);
  return {bench::Now() - start, result.peakResidentKiB / 1024.0, result.exitCode.value_or(-1)};
}

// The configurator's reader in this process: the number of servers it read.
int LoadOnly(const char* configurationDirectory) {
  const LoadedConfiguration loaded = LoadConfiguration(configurationDirectory);
  std::printf("%zu\n", loaded.servers.size());
  return loaded.status.ok() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc == 3 && std::string(argv[1]) == "--load") return LoadOnly(argv[2]);
  const std::string self = fs::canonical("/proc/self/exe").string();

  std::printf("%-32s %-14s %9s %12s %8s  %s\n", "file", "reader", "seconds", "peak memory", "exit",
              "goal");
  bool allMet = true;
  for (const HostileFile& file : kFiles) {
    const std::string text = file.make();
    const e2e::CgiFolder folder(text);
    const double fileMebibytes = static_cast<double>(text.size()) / (1 << 20);
    e2e::ChildRun lmcheck;
    lmcheck.arguments = {LMCHECK_PATH, "--ini-dir=" + folder.path().string(),
                         "--web-root=" + folder.path().string(), "--json"};
    e2e::ChildRun configurator;
    configurator.arguments = {self, "--load", folder.path().string()};
    const struct {
      const char* reader;
      e2e::ChildRun run;
    } readers[] = {
        {"senderlist", e2e::CgiRun(SENDERLIST_PATH, folder.path(), "server_name=x")},
        {"lmcheck", lmcheck},
        {"configurator", configurator},
    };
    for (const auto& [reader, run] : readers) {
      const Reading reading = Run(run);
      // Over the limit, reading nothing is the goal: the memory of a process alone.
      const double allowedMebibytes =
          kBaseMebibytes +
          (text.size() > platform::kStreamIniSizeLimit ? 0 : kGoalMemoryFactor * fileMebibytes);
      const bool met = reading.seconds <= kGoalSeconds && reading.peakMebibytes <= allowedMebibytes;
      allMet &= met;
      std::printf("%-32s %-14s %8.2fs %8.1f MiB %8d  %s (at most %.0f s, %.0f MiB)\n", file.name,
                  reader, reading.seconds, reading.peakMebibytes, reading.exitCode,
                  met ? "met" : "MISSED", kGoalSeconds, allowedMebibytes);
      std::fflush(stdout);
    }
  }
  return allMet ? 0 : 1;
} catch (const std::exception& error) {
  std::fprintf(stderr, "hostile_bench: %s\n", error.what());
  return 1;
}
