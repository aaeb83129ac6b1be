// Measures a full navigation through seekgate, run directly as a CGI program
// (QUERY_STRING in its environment, started in a folder with ini/stream.ini),
// against navigation_floor: a plain C program linked fully static that makes the
// same exchange with the same video server simulator on 127.0.0.1 and nothing
// else. The goal is at most 1.10 times the floor.
//
//   build/bin/seekgate_bench [repetitions]      (default 300)
//
// The other rows place the two: the exchange done inside this process (no
// process at all), the least a process costs (cgi_floor, built as usual and
// linked fully static), and seekgate refusing a server it does not know, which
// never touches the network.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "childprocess.h"
#include "files.h"
#include "support/temporaryfolder.h"
#include "videoserver.h"

namespace {

constexpr char kHeader[] = "Content-type: video/kavex\nCache-Control: no-cache\n\n";
constexpr char kNavigation[] =
    "&sender_name=camera1&is_anonymous_access=true&descriptor=1&command=5"
    "&nav_type=change_direction";
// What seekgate sends for that request: the first line with its client tag,
// the anonymous account of the server's section, the descriptor, and the
// command frame (length 4, type 3, command 5).
const std::string kLogin =
    std::string("c@*17*@ommandarchstream camera1") + '\0' + "guest" + '\0' + "guest" + '\0';
const std::string kDescriptorAndCommand =
    std::string("\x01\x00\x00\x00\x04\x00\x00\x00\x03\x00\x00\x00\x05\x00\x00\x00", 16);
const std::string kPositiveReply = std::string("206\0", 4);

struct Row {
  std::string name;
  std::function<void()> run;
  std::vector<double> seconds;
};

void ExpectAnswer(const e2e::ChildResult& result, const std::string& body, const std::string& who) {
  if (result.exitCode != 0 || result.standardOutput != kHeader + body) {
    throw std::runtime_error(who + " answered: " + result.standardOutput);
  }
}

int Run(int repetitions) {
  if (*NAVIGATION_FLOOR_PATH == '\0') {
    throw std::runtime_error("built without the static floors (a sanitizer build)");
  }
  testsupport::TemporaryFolder folder("seekgate_bench.");
  const std::string seekgate = e2e::InstallProgram(SEEKGATE_PATH, folder.path());
  const std::string cgiFloor = e2e::InstallProgram(CGI_FLOOR_PATH, folder.path());
  const std::string cgiFloorStatic = e2e::InstallProgram(CGI_FLOOR_STATIC_PATH, folder.path());
  const std::string navigationFloor = e2e::InstallProgram(NAVIGATION_FLOOR_PATH, folder.path());
  e2e::VideoServer videoServer({"--idle-seconds", "30"}, "/dev/null");
  e2e::WriteFile(folder.path() / "ini" / "stream.ini",
                 "[" + videoServer.serverName() +
                     "]\r\nLogin=guest\r\nPassword=guest\r\nsender0=camera0\r\n"
                     "sender1=camera1\r\n");

  auto cgi = [&](const std::string& program, const std::string& query) {
    return e2e::ChildRun{
        .arguments = {program},
        .environment = {"QUERY_STRING=" + query, "REQUEST_METHOD=GET", "GATEWAY_INTERFACE=CGI/1.1"},
        .workingDirectory = folder.path(),
        .standardError = "/dev/null"};
  };
  const std::string navigationQuery = "server_name=" + videoServer.serverName() + kNavigation;
  const e2e::ChildRun navigation = cgi(seekgate, navigationQuery);
  const e2e::ChildRun floorNavigation = cgi(navigationFloor, navigationQuery);
  const e2e::ChildRun refusal = cgi(seekgate, std::string("server_name=192.0.2.99") + kNavigation);
  const e2e::ChildRun floor = cgi(cgiFloor, "");
  const e2e::ChildRun floorStatic = cgi(cgiFloorStatic, "");

  std::vector<Row> rows = {
      {"the exchange, in this process",
       [&] {
         const int connection = bench::ConnectLoopback(videoServer.port());
         bench::SendAll(connection, kLogin);
         const bool positive = bench::ReceiveExact(connection, 4) == kPositiveReply;
         if (positive) bench::SendAll(connection, kDescriptorAndCommand);
         const std::string replyFrame = positive ? bench::ReceiveExact(connection, 8) : "";
         ::close(connection);
         if (!positive) throw std::runtime_error("vipsim refused the login");
       },
       {}},
      {"cgi_floor, run directly",
       [&] { ExpectAnswer(e2e::RunChild(floor), "200\n", "cgi_floor"); },
       {}},
      {"cgi_floor_static, run directly",
       [&] { ExpectAnswer(e2e::RunChild(floorStatic), "200\n", "cgi_floor_static"); },
       {}},
      {"navigation_floor (static C)",
       [&] { ExpectAnswer(e2e::RunChild(floorNavigation), "200\n", "navigation_floor"); },
       {}},
      {"seekgate refused (207), directly",
       [&] { ExpectAnswer(e2e::RunChild(refusal), "207\n", "seekgate"); },
       {}},
      {"seekgate navigation, directly",
       [&] { ExpectAnswer(e2e::RunChild(navigation), "200\n", "seekgate"); },
       {}},
  };
  constexpr size_t kBaseline = 3;  // navigation_floor

  // A few unmeasured runs first, then every row in turn, so that all rows
  // see the same state of the machine.
  for (Row& row : rows) {
    for (int i = 0; i < 10; ++i) row.run();
  }
  for (int i = 0; i < repetitions; ++i) {
    for (Row& row : rows) {
      const double start = bench::Now();
      row.run();
      row.seconds.push_back(bench::Now() - start);
    }
  }

  std::printf("vipsim on %s, %d runs of each, interleaved\n\n", videoServer.serverName().c_str(),
              repetitions);
  std::printf("%-34s %12s %12s %9s\n", "", "median", "best", "ratio");
  for (const Row& row : rows) {
    // Each run against the floor's run of the same round: both saw the same state of
    // the machine, which on a shared machine moves more than the programs.
    std::vector<double> ratios;
    for (size_t i = 0; i < row.seconds.size(); ++i) {
      ratios.push_back(row.seconds[i] / rows[kBaseline].seconds[i]);
    }
    std::printf("%-34s %9.0f us %9.0f us %8.2fx\n", row.name.c_str(),
                bench::Median(row.seconds) * 1e6, bench::Minimum(row.seconds) * 1e6,
                bench::Median(ratios));
  }
  std::printf(
      "\nratio: the median of the time of each run against that of navigation_floor, the\n"
      "same exchange in a static C program, in the same round (goal for the seekgate\n"
      "navigation: at most 1.10x)\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::atoi(argv[1]) : 300;
  if (repetitions <= 0) {
    std::fprintf(stderr, "seekgate_bench: the number of repetitions must be positive\n");
    return 2;
  }
  try {
    return Run(repetitions);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "seekgate_bench: %s\n", error.what());
    return 1;
  }
}
