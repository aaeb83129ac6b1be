// Measures senderlist on a large configuration against cat of the same file,
// both run as a web server runs a CGI program (a process whose standard output
// is read through a pipe to its end), and the INI reader's time against the
// file's size, which must grow linearly.
//
//   build/bin/senderlist_bench [repetitions]      (default 20)
//
// The configuration has 2,000 video servers with 50 cameras each, camera names
// in Windows-1251 as administrators write them, lines ended with CR LF.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "childprocess.h"
#include "files.h"
#include "platform/profile.h"
#include "platform/streamini.h"
#include "platform/streaminireader.h"
#include "support/temporaryfolder.h"

namespace {

constexpr int kServers = 2000;
constexpr int kCamerasPerServer = 50;
// Sizes of the scaling run, in servers of 50 cameras each.
constexpr int kScalingServers[] = {250, 500, 1000, 2000, 4000, 8000, 16000};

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
  platform::StreamIniReader(text).ForEachCamera(
      [&bytes](std::string_view section, std::string_view camera) {
        bytes += section.size() + camera.size() + 2;
      });
  return bytes;
}

// The median of one figure of a set of process runs.
double MedianOf(const std::vector<e2e::ChildResult>& runs,
                double (*figure)(const e2e::ChildResult&)) {
  std::vector<double> values;
  for (const e2e::ChildResult& run : runs) values.push_back(figure(run));
  return bench::Median(values);
}

void PrintProcessRow(const char* what, const std::vector<double>& seconds, double floorMedian,
                     size_t outputBytes, const std::vector<e2e::ChildResult>& runs) {
  const double median = bench::Median(seconds);
  std::printf("%-26s %8.2f ms %8.2f ms %7.1f MB/s %7.2fx", what, median * 1e3,
              bench::Minimum(seconds) * 1e3, static_cast<double>(outputBytes) / 1e6 / median,
              median / floorMedian);
  if (runs.empty()) {
    std::printf("\n");
    return;
  }
  std::printf(
      " %8.0f %7.1f ms %7.1f ms\n",
      MedianOf(runs,
               [](const e2e::ChildResult& run) { return static_cast<double>(run.minorFaults); }),
      MedianOf(runs, [](const e2e::ChildResult& run) { return run.userSeconds; }) * 1e3,
      MedianOf(runs, [](const e2e::ChildResult& run) { return run.systemSeconds; }) * 1e3);
}

int Run(int repetitions) {
  testsupport::TemporaryFolder folder("senderlist_bench.");
  const std::string program = e2e::InstallProgram(SENDERLIST_PATH, folder.path());
  std::string listing = "Content-type: video/kavex\nCache-Control: no-cache\n\n";
  const std::string text = StreamIni(kServers, &listing);
  e2e::WriteFile(folder.path() / "ini" / "stream.ini", text);

  const e2e::ChildRun senderlist{
      .arguments = {program},
      .environment = {"QUERY_STRING=server_name=any", "REQUEST_METHOD=GET"},
      .workingDirectory = folder.path(),
      .standardError = "/dev/null"};
  const e2e::ChildRun cat{.arguments = {CAT_PATH, "ini/stream.ini"},
                          .environment = {},
                          .workingDirectory = folder.path(),
                          .standardError = "/dev/null"};

  // Interleaved, so that both see the same state of the machine.
  std::vector<double> senderlistSeconds;
  std::vector<double> catSeconds;
  std::vector<e2e::ChildResult> senderlistRuns;
  std::vector<e2e::ChildResult> catRuns;
  for (int i = 0; i <= repetitions; ++i) {
    double start = bench::Now();
    e2e::ChildResult listed = e2e::RunChild(senderlist);
    const double listedSeconds = bench::Now() - start;
    start = bench::Now();
    e2e::ChildResult copied = e2e::RunChild(cat);
    const double copiedSeconds = bench::Now() - start;
    if (listed.exitCode != 0 || listed.standardOutput != listing) {
      throw std::runtime_error("senderlist answered wrongly");
    }
    if (copied.exitCode != 0 || copied.standardOutput != text) {
      throw std::runtime_error("cat answered wrongly");
    }
    if (i == 0) continue;  // the first of each warms the page cache
    senderlistSeconds.push_back(listedSeconds);
    catSeconds.push_back(copiedSeconds);
    // Only the costs are kept, not the megabytes of output.
    listed.standardOutput.clear();
    copied.standardOutput.clear();
    senderlistRuns.push_back(std::move(listed));
    catRuns.push_back(std::move(copied));
  }
  // The same work inside this process, without starting one.
  std::vector<double> inProcessSeconds = bench::Measure(repetitions, [&] {
    const size_t bytes = ListCameras(text);
    bench::KeepAlive(&bytes);
  });

  std::printf("stream.ini: %d servers x %d cameras, %zu bytes; senderlist answers %zu bytes\n",
              kServers, kCamerasPerServer, text.size(), listing.size());
  std::printf("each a process read through a pipe, %d runs each, interleaved\n\n", repetitions);
  std::printf("%-26s %11s %11s %12s %8s %8s %10s %10s\n", "", "median", "best", "output", "ratio",
              "faults", "user", "system");
  const double catMedian = bench::Median(catSeconds);
  PrintProcessRow("cat ini/stream.ini", catSeconds, catMedian, text.size(), catRuns);
  PrintProcessRow("senderlist", senderlistSeconds, catMedian, listing.size(), senderlistRuns);
  PrintProcessRow("  its listing alone", inProcessSeconds, catMedian, listing.size(), {});
  std::printf(
      "\nratio: median time against that of cat; faults: page faults of fresh memory per run;\n"
      "user, system: processor time per run. \"its listing alone\": the same work\n"
      "repeated inside this benchmark, where the memory is no longer fresh.\n\n");

  std::printf("platform::Profile on growing files (best of %d parses each)\n\n", repetitions);
  std::printf("%8s %8s %9s %10s %10s %10s %9s %9s %10s\n", "servers", "MB", "lines", "parse",
              "per MB", "per line", "vs first", "vs half", "faults/MB");
  double firstPerMegabyte = 0;
  double previousSeconds = 0;
  for (const int servers : kScalingServers) {
    const std::string sized = StreamIni(servers, nullptr);
    size_t lines = 0;
    for (const char byte : sized) lines += byte == '\n';
    const long faultsBefore = bench::MinorFaultsSoFar();
    const double best = bench::Minimum(bench::Measure(repetitions, [&] {
      const platform::Profile configuration(sized);
      bench::KeepAlive(&configuration);
    }));
    const double faults =
        static_cast<double>(bench::MinorFaultsSoFar() - faultsBefore) / repetitions;
    const double megabytes = static_cast<double>(sized.size()) / 1e6;
    const double perMegabyte = best / megabytes;
    if (firstPerMegabyte == 0) firstPerMegabyte = perMegabyte;
    std::printf("%8d %8.2f %9zu %7.2f ms %7.2f ms %7.1f ns %8.2fx", servers, megabytes, lines,
                best * 1e3, perMegabyte * 1e3, best / static_cast<double>(lines) * 1e9,
                perMegabyte / firstPerMegabyte);
    if (previousSeconds > 0) {
      std::printf(" %8.2fx", best / previousSeconds);
    } else {
      std::printf(" %9s", "");
    }
    std::printf(" %10.0f\n", faults / megabytes);
    previousSeconds = best;
  }
  std::printf(
      "\nvs first: time per MB against that of the smallest file (1.00x: linear);\n"
      "vs half: time against that of the file half the size (2.00x: linear);\n"
      "faults/MB: page faults per parse and MB, memory taken afresh from the system\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::atoi(argv[1]) : 20;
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
