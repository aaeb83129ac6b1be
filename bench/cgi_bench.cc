// Measures what one request costs through lighttpd for each CGI program of the
// kit, against the floor of the CGI model: cgi_floor, a C program that prints
// a fixed answer, built as usual and linked fully static; and a navigation against
// navigation_floor, a static C program making the same exchange with the video
// server. All are served by the same lighttpd on 127.0.0.1 and asked by the same
// client, one request after the other over a kept-alive connection.
//
//   build/bin/cgi_bench [requests per program]      (default 500)
//
// The requests go in rounds, each round asking every program in turn, so that
// a slow spell of the machine falls on all of them alike. Every answer is
// checked, so a fast wrong answer cannot pass for a fast one.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "files.h"
#include "support/temporaryfolder.h"
#include "videoserver.h"
#include "webserver.h"

namespace {

constexpr int kRounds = 10;
constexpr int kWarmUpRequests = 20;
// A configuration of the size an installation has: servers with their
// accounts and cameras. The video server simulator's section is added.
constexpr int kServers = 10;
constexpr int kCamerasPerServer = 10;

constexpr char kNavigation[] =
    "&sender_name=camera1&is_anonymous_access=true&descriptor=1&command=5"
    "&nav_type=change_direction";

struct Target {
  std::string name;
  std::string pathAndQuery;
  std::string expectedBody;
  std::vector<double> seconds;
};

std::string StreamIni(const std::string& videoServerAddress, std::string* senderListBody) {
  std::string text;
  auto addServer = [&](const std::string& server) {
    text += "[" + server + "]\r\nLogin=guest\r\nPassword=guest\r\n";
    for (int camera = 0; camera < kCamerasPerServer; ++camera) {
      const std::string name = "camera" + std::to_string(camera);
      text += "sender" + std::to_string(camera) + "=" + name + "\r\n";
      *senderListBody += server + "\n" + name + "\n";
    }
  };
  for (int server = 0; server < kServers; ++server) {
    addServer("10.0.0." + std::to_string(server + 1));
  }
  addServer(videoServerAddress);
  *senderListBody += "E#O#F\n";
  return text;
}

void Ask(bench::HttpClient& client, Target& target, bool timed) {
  const double start = bench::Now();
  const bench::HttpResponse response = client.Get(target.pathAndQuery);
  const double elapsed = bench::Now() - start;
  if (response.status != 200 || response.body != target.expectedBody) {
    throw std::runtime_error(target.name + " answered " + std::to_string(response.status) +
                             " with an unexpected body:\n" + response.body);
  }
  if (timed) target.seconds.push_back(elapsed);
}

int Run(int requestsPerProgram) {
  e2e::VideoServer videoServer({"--idle-seconds", "30"}, "/dev/null");
  std::string senderListBody;
  const std::string streamIni = StreamIni(videoServer.serverName(), &senderListBody);
  const bool staticFloor = *CGI_FLOOR_STATIC_PATH != '\0';
  std::vector<std::filesystem::path> programs = {CGI_FLOOR_PATH, SENDERLIST_PATH, SEEKGATE_PATH};
  if (staticFloor) programs.insert(programs.end(), {CGI_FLOOR_STATIC_PATH, NAVIGATION_FLOOR_PATH});
  e2e::WebServer webServer({.cgiPrograms = programs, .streamIni = streamIni});
  bench::HttpClient client(webServer.port());
  const std::string videoServerAddress = videoServer.serverName();

  std::vector<Target> targets = {
      {"cgi_floor (C, fixed answer)", "/cgi-bin/cgi_floor", "200\n", {}},
      {"cgi_floor_static (the same)", "/cgi-bin/cgi_floor_static", "200\n", {}},
      {"senderlist (11 servers x 10)", "/cgi-bin/senderlist?server_name=any", senderListBody, {}},
      {"seekgate, refused (207)",
       std::string("/cgi-bin/seekgate?server_name=192.0.2.99") + kNavigation,
       "207\n",
       {}},
      {"navigation_floor (static C)",
       "/cgi-bin/navigation_floor?server_name=" + videoServerAddress + kNavigation,
       "200\n",
       {}},
      {"seekgate, navigation",
       "/cgi-bin/seekgate?server_name=" + videoServerAddress + kNavigation,
       "200\n",
       {}},
  };

  if (!staticFloor) {
    targets.erase(targets.begin() + 4);
    targets.erase(targets.begin() + 1);
  }

  for (Target& target : targets) {
    for (int i = 0; i < kWarmUpRequests; ++i) Ask(client, target, false);
  }
  const int perRound = (requestsPerProgram + kRounds - 1) / kRounds;
  for (int round = 0; round < kRounds; ++round) {
    for (Target& target : targets) {
      for (int i = 0; i < perRound; ++i) Ask(client, target, true);
    }
  }

  const double floorMedian = bench::Median(targets.front().seconds);
  std::printf("lighttpd on 127.0.0.1, %d requests per program in %d rounds, one at a time\n\n",
              perRound * kRounds, kRounds);
  std::printf("%-30s %12s %12s %12s %10s\n", "program", "median", "mean", "requests/s", "ratio");
  for (const Target& target : targets) {
    const double median = bench::Median(target.seconds);
    std::printf("%-30s %9.0f us %9.0f us %12.0f %9.2fx\n", target.name.c_str(), median * 1e6,
                bench::Mean(target.seconds) * 1e6, 1.0 / bench::Mean(target.seconds),
                median / floorMedian);
  }
  std::printf("\nratio: median time of a request against that of cgi_floor (dynamically linked)\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int requests = argc > 1 ? std::atoi(argv[1]) : 500;
  if (requests <= 0) {
    std::fprintf(stderr, "cgi_bench: the number of requests must be positive\n");
    return 2;
  }
  try {
    return Run(requests);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "cgi_bench: %s\n", error.what());
    return 1;
  }
}
