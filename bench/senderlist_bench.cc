// Measures senderlist on a large configuration against cat of the same file, both
// run as a web server runs a CGI program (a process whose standard output is read
// through a pipe to its end), with the most memory each holds; then the reader's
// time against the file's size, which must grow linearly. The goal: senderlist at
// most 1.10 times cat; the program ends with status 1 when it is missed, so that a
// slower reader is seen the day it lands.
//
//   build/bin/senderlist_bench [repetitions]      (default 40)
//
// The configuration has 2,000 video servers with 50 cameras each, camera names
// in Windows-1251 as administrators write them, lines ended with CR LF.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "benchsupport.h"
#include "childprocess.h"
#include "files.h"
#include "platform/streaminireader.h"
#include "support/temporaryfolder.h"

namespace {

constexpr int kServers = 2000;
// The most senderlist may take against cat of the same file (the median paired ratio).
constexpr double kGoalRatio = 1.10;
constexpr int kCamerasPerServer = 50;
// Sizes of the scaling run, in servers of 50 cameras each.
constexpr int kScalingServers[] = {250, 500, 1000, 2000, 4000, 8000, 16000};
// Runs of each program that measure its memory, apart from the timed ones: measuring
// starts a program through a helper, which costs time.
constexpr int kMemoryRuns = 5;

// "Камера " in Windows-1251.
constexpr char kCameraWord[] = "\xCA\xE0\xEC\xE5\xF0\xE0 ";

// The configuration of `servers` servers; `listing`, when given, receives the
// body senderlist answers for it.
std::string StreamIni(int servers, std::string* listing) {
  std::string text;
  text.reserve(static_cast<size_t>(servers) * 1100);
  for (int server = 0; server < servers; ++server) {
    const std::string name = "10." + std::to_string(server / 65536 % 256) + "." +
                             std::to_string(server / 256 % 256) + "." +
                             std::to_string(server % 256);
    text += "[" + name + "]\r\nLogin=operator" + std::to_string(server) + "\r\nPassword=secret\r\n";
    for (int camera = 0; camera < kCamerasPerServer; ++camera) {
      const std::string number = std::to_string(camera + 1);
      text += "sender" + std::to_string(camera) + "=" + kCameraWord + number + "\r\n";
      if (listing != nullptr) *listing += name + "\n" + kCameraWord + number + "\n";
    }
  }
  if (listing != nullptr) *listing += "E#O#F\n";
  return text;
}

// What senderlist does with the text once it has it: walk every camera key of every
// section, here adding up the bytes it would answer.
size_t ListCameras(const std::string& text) {
  size_t bytes = 0;
  platform::StreamIniReader(text).ForEachCameraBatch(
      [&bytes](std::span<const platform::StreamIniReader::Camera> cameras) {
        for (const platform::StreamIniReader::Camera& camera : cameras) {
          bytes += camera.section.size() + camera.name.size() + 2;
        }
      });
  return bytes;
}

// One program's runs: their times, and what each cost the system.
struct Runs {
  std::vector<double> seconds;
  std::vector<double> faults;
  std::vector<double> userSeconds;
  std::vector<double> systemSeconds;
  std::vector<double> peakKiB;

  void Add(double elapsed, const e2e::ChildResult& result) {
    seconds.push_back(elapsed);
    faults.push_back(static_cast<double>(result.minorFaults));
    userSeconds.push_back(result.userSeconds);
    systemSeconds.push_back(result.systemSeconds);
  }
};

// Runs `run` and checks that it printed `expected`; the time it took.
double TimedRun(const e2e::ChildRun& run, const std::string& expected, e2e::ChildResult* result) {
  const double start = bench::Now();
  *result = e2e::RunChild(run);
  const double elapsed = bench::Now() - start;
  if (result->exitCode != 0 || result->standardOutput != expected) {
    throw std::runtime_error(run.arguments[0] + " answered wrongly");
  }
  result->standardOutput.clear();  // only the costs are kept
  return elapsed;
}

// The median of the ratios of runs made one right after the other: each pair saw the
// same state of the machine, which on a shared machine moves more than the programs.
double PairedRatio(const std::vector<double>& seconds, const std::vector<double>& baseline) {
  std::vector<double> ratios;
  for (size_t i = 0; i < seconds.size() && i < baseline.size(); ++i) {
    ratios.push_back(seconds[i] / baseline[i]);
  }
  return bench::Median(ratios);
}

void PrintProcessRow(const char* what, const Runs& runs, const Runs& cat, size_t outputBytes) {
  const double median = bench::Median(runs.seconds);
  std::printf("%-26s %8.2f ms %8.2f ms %7.1f MB/s %7.2fx", what, median * 1e3,
              bench::Minimum(runs.seconds) * 1e3, static_cast<double>(outputBytes) / 1e6 / median,
              PairedRatio(runs.seconds, cat.seconds));
  if (runs.faults.empty()) {
    std::printf("\n");
    return;
  }
  std::printf(" %8.0f %7.1f ms %7.1f ms %8.1f MiB\n", bench::Median(runs.faults),
              bench::Median(runs.userSeconds) * 1e3, bench::Median(runs.systemSeconds) * 1e3,
              bench::Median(runs.peakKiB) / 1024);
}

int Run(int repetitions) {
  testsupport::TemporaryFolder folder("senderlist_bench.");
  const std::string program = e2e::InstallProgram(SENDERLIST_PATH, folder.path());
  std::string listing = "Content-type: video/kavex\nCache-Control: no-cache\n\n";
  const std::string text = StreamIni(kServers, &listing);
  e2e::WriteFile(folder.path() / "ini" / "stream.ini", text);

  e2e::ChildRun senderlist{.arguments = {program},
                           .environment = {"QUERY_STRING=server_name=any", "REQUEST_METHOD=GET"},
                           .workingDirectory = folder.path(),
                           .standardError = "/dev/null"};
  e2e::ChildRun cat{.arguments = {CAT_PATH, "ini/stream.ini"},
                    .environment = {},
                    .workingDirectory = folder.path(),
                    .standardError = "/dev/null"};

  // Interleaved, so that both see the same state of the machine; the first of each
  // warms the page cache.
  Runs senderlistRuns;
  Runs catRuns;
  e2e::ChildResult result;
  for (int i = 0; i <= repetitions; ++i) {
    const double listed = TimedRun(senderlist, listing, &result);
    if (i > 0) senderlistRuns.Add(listed, result);
    const double copied = TimedRun(cat, text, &result);
    if (i > 0) catRuns.Add(copied, result);
  }
  senderlist.peakMemory = cat.peakMemory = e2e::PeakMemory::kMeasured;
  for (int i = 0; i < kMemoryRuns; ++i) {
    TimedRun(senderlist, listing, &result);
    senderlistRuns.peakKiB.push_back(static_cast<double>(result.peakResidentKiB));
    TimedRun(cat, text, &result);
    catRuns.peakKiB.push_back(static_cast<double>(result.peakResidentKiB));
  }
  // The same work inside this process, without starting one.
  Runs inProcess;
  inProcess.seconds = bench::Measure(repetitions, [&] {
    const size_t bytes = ListCameras(text);
    bench::KeepAlive(&bytes);
  });

  std::printf("stream.ini: %d servers x %d cameras, %zu bytes; senderlist answers %zu bytes\n",
              kServers, kCamerasPerServer, text.size(), listing.size());
  std::printf("each a process read through a pipe, %d runs each, interleaved\n\n", repetitions);
  std::printf("%-26s %11s %11s %12s %8s %8s %10s %10s %12s\n", "", "median", "best", "output",
              "ratio", "faults", "user", "system", "peak memory");
  PrintProcessRow("cat ini/stream.ini", catRuns, catRuns, text.size());
  PrintProcessRow("senderlist", senderlistRuns, catRuns, listing.size());
  PrintProcessRow("  its listing alone", inProcess, catRuns, listing.size());
  std::printf(
      "\nratio: the median of the time of each run against that of the run of cat made\n"
      "right beside it (goal for senderlist: at most %.2fx);\n"
      "faults: page faults of fresh memory per run; user, system: processor time per run;\n"
      "peak memory: the most the process held resident (median of %d runs). \"its listing\n"
      "alone\": the same work repeated inside this benchmark, where the memory is no\n"
      "longer fresh.\n\n",
      kGoalRatio, kMemoryRuns);

  std::printf("platform::StreamIniReader listing growing files (best of %d each)\n\n", repetitions);
  std::printf("%8s %8s %9s %10s %10s %10s %9s %9s\n", "servers", "MB", "lines", "listing", "per MB",
              "per line", "vs first", "vs half");
  double firstPerMegabyte = 0;
  double previousSeconds = 0;
  for (const int servers : kScalingServers) {
    const std::string sized = StreamIni(servers, nullptr);
    size_t lines = 0;
    for (const char byte : sized) lines += byte == '\n';
    const double best = bench::Minimum(bench::Measure(repetitions, [&] {
      const size_t bytes = ListCameras(sized);
      bench::KeepAlive(&bytes);
    }));
    const double megabytes = static_cast<double>(sized.size()) / 1e6;
    const double perMegabyte = best / megabytes;
    if (firstPerMegabyte == 0) firstPerMegabyte = perMegabyte;
    std::printf("%8d %8.2f %9zu %7.2f ms %7.2f ms %7.1f ns %8.2fx", servers, megabytes, lines,
                best * 1e3, perMegabyte * 1e3, best / static_cast<double>(lines) * 1e9,
                perMegabyte / firstPerMegabyte);
    if (previousSeconds > 0) {
      std::printf(" %8.2fx\n", best / previousSeconds);
    } else {
      std::printf("\n");
    }
    previousSeconds = best;
  }
  std::printf(
      "\nvs first: time per MB against that of the smallest file (1.00x: linear);\n"
      "vs half: time against that of the file half the size (2.00x: linear)\n");
  const double ratio = PairedRatio(senderlistRuns.seconds, catRuns.seconds);
  if (ratio > kGoalRatio) {
    std::printf(
        "\nsenderlist_bench: goal missed: senderlist took %.2fx cat (goal: at most %.2fx)\n", ratio,
        kGoalRatio);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::atoi(argv[1]) : 40;
  if (repetitions <= 0) {
    std::fprintf(stderr, "senderlist_bench: the number of repetitions must be positive\n");
    return 2;
  }
  try {
    return Run(repetitions);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "senderlist_bench: %s\n", error.what());
    return 1;
  }
}
