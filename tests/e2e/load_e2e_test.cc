// A bounded load through lighttpd: a few curl clients run side by side, each
// sending a fixed number of requests one after another over one loopback
// connection, to senderlist and seekgate. Every answer must be the right one,
// nothing may fail on the way, and once the load is over no CGI program may be
// left running (or unreaped) under the web server.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "childprocess.h"
#include "videoserver.h"
#include "webserver.h"

namespace e2e::load {
namespace {

using namespace std::chrono_literals;

constexpr int kClients = 4;
// Only keeps a stuck request from hanging the test.
constexpr auto kRequestTimeout = 30s;
// Follows every answer in a client's output: "\n#<status>\n".
const std::string kStatusFormat = "\n#%{http_code}\n";

struct ClientResult {
  int rightAnswers = 0;
  // What came instead of the next right answer, or why the client failed.
  std::string firstWrong;
};

// One client: curl sends `count` requests for `url` in turn over one kept-alive
// connection; its output holds each body followed by its status line, and every
// one of them must be `expectedBody` with status 200.
ClientResult RunClient(const std::string& url, int count, const std::string& expectedBody) {
  ChildRun run;
  run.arguments = {
      CURL_PATH,     "-q",         "--silent",   "--show-error",
      "--noproxy",   "*",          "--max-time", std::to_string(kRequestTimeout.count()),
      "--write-out", kStatusFormat};
  run.arguments.insert(run.arguments.end(), count, url);
  run.environment = CurrentEnvironment();
  run.timeout = count * kRequestTimeout + 10s;

  ClientResult result;
  ChildResult curl;
  try {
    curl = RunChild(run);
  } catch (const std::exception& error) {
    result.firstWrong = error.what();
    return result;
  }
  const std::string rightAnswer = expectedBody + "\n#200\n";
  const std::string& output = curl.standardOutput;
  size_t position = 0;
  while (output.compare(position, rightAnswer.size(), rightAnswer) == 0) {
    ++result.rightAnswers;
    position += rightAnswer.size();
  }
  if (result.rightAnswers < count || curl.exitCode != 0) {
    result.firstWrong = "curl exit code " + std::to_string(curl.exitCode.value_or(-1)) +
                        ", then: " + output.substr(position, 200);
  }
  return result;
}

// The processes whose parent is `parent`, zombies included.
std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream statFile(entry.path() / "stat");
    std::string stat;
    std::getline(statFile, stat);
    // "pid (command) state ppid ...": the command may hold blanks and parentheses.
    const size_t commandEnd = stat.rfind(')');
    if (commandEnd == std::string::npos) continue;
    char state = 0;
    int parentId = 0;
    if (std::sscanf(stat.c_str() + commandEnd + 1, " %c %d", &state, &parentId) == 2 &&
        parentId == parent) {
      children.push_back(std::stoi(name));
    }
  }
  return children;
}

// Gives lighttpd a few seconds to reap the last CGI programs; the processes
// still there afterwards.
std::vector<pid_t> LeftoverProcesses(const WebServer& web) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  std::vector<pid_t> children = ChildrenOf(web.ProcessId());
  while (!children.empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
    children = ChildrenOf(web.ProcessId());
  }
  return children;
}

// Runs kClients clients side by side, client n on paths[n % size], each with
// `requestsPerClient` requests, and checks every answer and the processes left.
void ExpectEveryAnswerRight(const WebServer& web, const std::vector<std::string>& paths,
                            int requestsPerClient, const std::string& expectedBody) {
  std::vector<ClientResult> results(kClients);
  std::vector<std::thread> clients;
  for (int client = 0; client < kClients; ++client) {
    clients.emplace_back([&, client] {
      results[client] =
          RunClient(web.url(paths[client % paths.size()]), requestsPerClient, expectedBody);
    });
  }
  for (std::thread& client : clients) client.join();

  for (int client = 0; client < kClients; ++client) {
    EXPECT_EQ(results[client].rightAnswers, requestsPerClient)
        << "client " << client << ": " << results[client].firstWrong << "\nserver log:\n"
        << web.ServerLog();
  }
  EXPECT_TRUE(LeftoverProcesses(web).empty()) << "CGI programs are left under lighttpd";
}

const std::string kChangeDirection =
    "&sender_name=Gate&is_anonymous_access=true&descriptor=1&command=5"
    "&nav_type=change_direction";

TEST(Load, SenderListAnswersEveryRequestInFull) {
  WebServer web({.cgiPrograms = {SENDERLIST_PATH},
                 .streamIni = "[10.0.0.1]\r\nLogin=guest\r\nPassword=\r\nsender0=Gate\r\n"
                              "sender1=Yard\r\n[10.0.0.2]\r\nsender0=Hall\r\n"});

  ExpectEveryAnswerRight(web, {"/cgi-bin/senderlist?server_name=x"}, 100,
                         "10.0.0.1\nGate\n10.0.0.1\nYard\n10.0.0.2\nHall\nE#O#F\n");
}

TEST(Load, SeekgateRefusesEveryUnconfiguredServer) {
  WebServer web({.cgiPrograms = {SEEKGATE_PATH},
                 .streamIni = "[10.0.0.1]\r\nLogin=guest\r\nPassword=\r\nsender0=Gate\r\n"});

  ExpectEveryAnswerRight(web, {"/cgi-bin/seekgate?server_name=192.0.2.99" + kChangeDirection}, 60,
                         "207\n");
}

// The simulator serves one connection at a time, so each client gets a
// simulator of its own.
TEST(Load, SeekgateCompletesEveryNavigation) {
  std::vector<std::unique_ptr<VideoServer>> videoServers;
  std::string streamIni;
  std::vector<std::string> paths;
  for (int client = 0; client < kClients; ++client) {
    videoServers.push_back(std::make_unique<VideoServer>());
    const std::string server = videoServers.back()->serverName();
    streamIni += "[" + server + "]\r\nLogin=guest\r\nPassword=guest\r\nsender0=Gate\r\n";
    paths.push_back("/cgi-bin/seekgate?server_name=" + server + kChangeDirection);
  }
  WebServer web({.cgiPrograms = {SEEKGATE_PATH}, .streamIni = streamIni});

  ExpectEveryAnswerRight(web, paths, 40, "200\n");
}

}  // namespace
}  // namespace e2e::load
