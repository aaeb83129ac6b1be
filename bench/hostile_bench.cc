// Runs the readers of stream.ini over files that a script gone wrong or an attacker
// could leave: senderlist (as a web server starts it), lmcheck, and the configurator's
// reader (this program again, in a fresh process, calling LoadConfiguration). Each run
// is timed and its peak memory measured; the goals are a few seconds and a small
// multiple of the file's size, whatever the file holds. Then the readers, seekgate too,
// over files of one shape at two sizes or of one content with each form of line end:
// the time must follow the size alone.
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

// The same 16 MiB of servers and cameras, lines longer than a short line, each line
// ended by `ends[n % count]`.
std::string ServersEndedWith(const char* const* ends, size_t count) {
  std::string text;
  for (size_t line = 0; text.size() < (16u << 20); ++line) {
    if (line % 51 == 0) {
      text += "[server" + std::to_string(line / 51) + "]";
    } else {
      text += "sender" + std::to_string(line % 51 - 1) +
              "=the camera over the north gate of the car park, number " + std::to_string(line);
    }
    text += ends[line % count];
  }
  return text;
}

std::string EndedWithCrLf() {
  static const char* const kEnds[] = {"\r\n"};
  return ServersEndedWith(kEnds, 1);
}
std::string EndedWithLf() {
  static const char* const kEnds[] = {"\n"};
  return ServersEndedWith(kEnds, 1);
}
std::string EndedWithCr() {
  static const char* const kEnds[] = {"\r"};
  return ServersEndedWith(kEnds, 1);
}
std::string EndedInTurn() {
  static const char* const kEnds[] = {"\r\n", "\n", "\r"};
  return ServersEndedWith(kEnds, 3);
}

// Distinct sections of one camera each up to `mebibytes`.
std::string DistinctSections(size_t mebibytes) {
  std::string text;
  for (size_t section = 0; text.size() < (mebibytes << 20) - 64; ++section) {
    text += "[s" + std::to_string(section) + "]\r\nsender0=c" + std::to_string(section) + "\r\n";
  }
  return text;
}
std::string DistinctSections16() { return DistinctSections(16); }
std::string DistinctSections64() { return DistinctSections(64); }

// A file read against another: its time may be at most `factor` times the other's.
struct Growth {
  const char* name;
  std::string (*make)();
  const char* against;  // the name of the file it is held against; nullptr: none
  double factor;
};

// Each form of line end within 1.5 times CR LF; four times the distinct sections within
// 4.5 times the time (linear, with room for the larger file's caches and tables).
const Growth kGrowths[] = {
    {"16 MiB, CR LF", EndedWithCrLf, nullptr, 0},
    {"16 MiB, LF", EndedWithLf, "16 MiB, CR LF", 1.5},
    {"16 MiB, CR", EndedWithCr, "16 MiB, CR LF", 1.5},
    {"16 MiB, all three in turn", EndedInTurn, "16 MiB, CR LF", 1.5},
    {"distinct sections, 16 MiB", DistinctSections16, nullptr, 0},
    {"distinct sections, 64 MiB", DistinctSections64, "distinct sections, 16 MiB", 4.5},
};
// Each reading of the comparisons is the best of this many runs: what the reader needs
// when nothing else on the machine takes the caches, the memory or the processor.
constexpr int kGrowthRuns = 5;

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

// The readers of a stream.ini in `folder`.
struct Reader {
  const char* name;
  e2e::ChildRun run;
};
std::vector<Reader> ReadersOf(const e2e::CgiFolder& folder, const std::string& self,
                              bool withSeekgate) {
  e2e::ChildRun lmcheck;
  lmcheck.arguments = {LMCHECK_PATH, "--ini-dir=" + folder.path().string(),
                       "--web-root=" + folder.path().string(), "--json"};
  e2e::ChildRun configurator;
  configurator.arguments = {self, "--load", folder.path().string()};
  std::vector<Reader> readers = {
      {"senderlist", e2e::CgiRun(SENDERLIST_PATH, folder.path(), "server_name=x")},
      {"lmcheck", lmcheck},
      {"configurator", configurator},
  };
  // A server the file does not name: seekgate reads the whole file, then answers 207
  // without touching the network.
  if (withSeekgate) {
    readers.insert(
        readers.begin() + 1,
        {"seekgate", e2e::CgiRun(SEEKGATE_PATH, folder.path(),
                                 "server_name=absent&sender_name=c&is_anonymous_access="
                                 "true&descriptor=1&command=5&nav_type=change_direction")});
  }
  return readers;
}

// Runs every reader over the files of kGrowths and holds each file's time against the
// one it is compared with: processor time, the best of kGrowthRuns runs, so that what
// else the machine does meanwhile moves neither.
bool CompareGrowths(const std::string& self) {
  std::printf("\n%-32s %-14s %9s %12s  %s\n", "file", "reader", "best cpu", "against", "goal");
  std::vector<std::pair<std::string, double>> seconds;  // "<file>/<reader>" -> seconds
  bool allMet = true;
  for (const Growth& growth : kGrowths) {
    const std::string text = growth.make();
    const e2e::CgiFolder folder(text);
    for (Reader& reader : ReadersOf(folder, self, true)) {
      reader.run.timeout = std::chrono::seconds(300);
      reader.run.standardError = "/dev/null";
      std::vector<double> runs;
      for (int run = 0; run < kGrowthRuns; ++run) {
        const e2e::ChildResult result = e2e::RunChild(reader.run);
        runs.push_back(result.userSeconds + result.systemSeconds);
      }
      const double best = bench::Minimum(runs);
      seconds.emplace_back(std::string(growth.name) + "/" + reader.name, best);
      std::printf("%-32s %-14s %8.3fs", growth.name, reader.name, best);
      if (growth.against == nullptr) {
        std::printf("\n");
        std::fflush(stdout);
        continue;
      }
      double base = 0;
      for (const auto& [key, value] : seconds) {
        if (key == std::string(growth.against) + "/" + reader.name) base = value;
      }
      // Below a hundredth of a second a ratio tells the clock's ticks, not the reader.
      const double ratio = best / std::max(base, 0.01);
      const bool met = ratio <= growth.factor;
      allMet &= met;
      std::printf(" %11.2fx  %s (at most %.1fx %s)\n", ratio, met ? "met" : "MISSED", growth.factor,
                  growth.against);
      std::fflush(stdout);
    }
  }
  return allMet;
}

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
    for (const auto& [reader, run] : ReadersOf(folder, self, false)) {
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
  allMet &= CompareGrowths(self);
  return allMet ? 0 : 1;
} catch (const std::exception& error) {
  std::fprintf(stderr, "hostile_bench: %s\n", error.what());
  return 1;
}
