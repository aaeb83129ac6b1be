// seekgate started directly, the way a web server starts a CGI program:
// QUERY_STRING in the environment, the program's folder as the current
// directory. What it answers before any video server is involved, and how its
// logs stand up to many processes at once and to odd files in their place.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cgirun.h"
#include "childprocess.h"
#include "files.h"
#include "loglines.h"
#include "seekgatecases.h"
#include "support/temporaryfolder.h"
#include "videoserver.h"

namespace e2e::seekgate {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Runs seekgate in `folder`; no QUERY_STRING at all when `query` is empty. A
// hang guard only: a request that waits on nothing ends at once.
ChildResult RunSeekgate(const CgiFolder& folder, const std::optional<std::string>& query,
                        std::chrono::milliseconds limit = 20s) {
  ChildRun run = CgiRun(SEEKGATE_PATH, folder.path(), query);
  run.timeout = limit;
  return RunChild(run);
}

// --- What seekgate answers before it opens a session -------------------------

class SeekgateAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(SeekgateAnswer, PrintsHeaderAndBodyAndExitsWithZero) {
  const AnswerCase& answerCase = GetParam();
  CgiFolder folder(kStreamIni);

  const ChildResult result = RunSeekgate(folder, answerCase.query);

  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, kHeader + answerCase.expectedBody);
}

INSTANTIATE_TEST_SUITE_P(Cases, SeekgateAnswer, testing::ValuesIn(kAnswerCases),
                         [](const testing::TestParamInfo<AnswerCase>& info) {
                           return info.param.name;
                         });

// --- The logs under many processes at once -----------------------------------

// Many requests at once, each logging a line of tens of KiB (a server that
// stream.ini does not hold, with a long name): every line arrives whole, none
// broken by another process's line. The names end with an escape a client
// wrote itself, whose backslash the log must show as an escape of its own.
TEST(SeekgateLogUnderLoad, EveryLongLineArrivesWhole) {
  constexpr int kProcesses = 60;
  constexpr size_t kNameLength = 40 * 1024;
  CgiFolder folder(kStreamIni);
  WriteFile(folder.GatewayLogPath(), "");

  std::vector<std::string> names;
  for (int process = 0; process < kProcesses; ++process) {
    names.push_back(std::string(kNameLength, static_cast<char>('A' + process % 26)) +
                    std::to_string(process));
  }
  std::vector<std::optional<ChildResult>> results(kProcesses);
  std::vector<std::thread> starters;
  for (int process = 0; process < kProcesses; ++process) {
    starters.emplace_back([&, process] {
      results[process] = RunSeekgate(folder,
                                     "server_name=" + names[process] +
                                         "\\x0D&sender_name=Gate&is_anonymous_access=true"
                                         "&descriptor=1&command=5&nav_type=stop",
                                     60s);
    });
  }
  for (std::thread& starter : starters) starter.join();

  for (int process = 0; process < kProcesses; ++process) {
    ASSERT_TRUE(results[process].has_value());
    EXPECT_EQ(results[process]->standardOutput, kHeader + "207\n") << "process " << process;
  }
  // "<time stamp> В конфигурационном файле не существует сервер <name>\x5Cx0D"
  const std::string serverNotConfigured =
      " \xED\xE5 \xF1\xF3\xF9\xE5\xF1\xF2\xE2\xF3\xE5\xF2 \xF1\xE5\xF0\xE2\xE5\xF0 ";
  std::set<std::string> expectedEnds;
  for (const std::string& name : names) {
    expectedEnds.insert(serverNotConfigured + name + "\\x5Cx0D");
  }
  const std::vector<std::string> lines = LogLines(ReadFile(folder.GatewayLogPath()));
  ASSERT_EQ(lines.size(), static_cast<size_t>(kProcesses));
  for (const std::string& line : lines) {
    const size_t end = line.rfind(serverNotConfigured);
    ASSERT_NE(end, std::string::npos) << "a broken line of " << line.size() << " bytes";
    EXPECT_EQ(expectedEnds.erase(line.substr(end)), 1u)
        << "a line that no request wrote, " << line.size() << " bytes";
  }
}

// --- Odd files in the logs' places --------------------------------------------

class SeekgateLogPlace : public testing::TestWithParam<LogPlaceCase> {};

// A link, a FIFO or a folder where a log belongs keeps that log off: the request
// is answered at once as without the log, and a linked file stays untouched. The
// session runs against a server that closes after the login, so that all three
// logs would get a line.
TEST_P(SeekgateLogPlace, KeepsTheLogOffAndAnswersAtOnce) {
  const LogPlaceCase& placeCase = GetParam();
  VideoServer video({"--mode", "close-after-login", "--connections", "1"});
  CgiFolder folder("[" + video.serverName() + "]\r\nsender0=Gate\r\n");
  testsupport::TemporaryFolder elsewhere("kit-elsewhere-");
  const fs::path target = elsewhere.path() / "target.txt";
  WriteFile(target, "untouched\r\n");
  placeCase.make(folder.path() / placeCase.log, target);

  const ChildResult result = RunSeekgate(folder, LogPlaceQuery(video.serverName()));

  EXPECT_EQ(result.standardOutput, kHeader + "202\n");
  EXPECT_EQ(ReadFile(target), "untouched\r\n");
}

void MakeLink(const fs::path& path, const fs::path& target) { fs::create_symlink(target, path); }
void MakeFifo(const fs::path& path, const fs::path&) { ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0); }

// Links and FIFOs beside the places that every file system has.
std::vector<LogPlaceCase> AllLogPlaceCases() {
  std::vector<LogPlaceCase> cases = {
      {"GatewayLogIsALink", "log/lm_log.txt", MakeLink},
      {"GatewayLogIsAFifo", "log/lm_log.txt", MakeFifo},
      {"CommandLogIsALink", "command.log", MakeLink},
      {"CommandLogIsAFifo", "command.log", MakeFifo},
      {"NetworkLogIsALink", "video_net.log", MakeLink},
      {"NetworkLogIsAFifo", "video_net.log", MakeFifo},
  };
  cases.insert(cases.end(), kLogPlaceCases.begin(), kLogPlaceCases.end());
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, SeekgateLogPlace, testing::ValuesIn(AllLogPlaceCases()),
                         [](const testing::TestParamInfo<LogPlaceCase>& info) {
                           return info.param.name;
                         });

// --- Odd files in the place of stream.ini ------------------------------------

class SeekgateConfigurationPlace : public testing::TestWithParam<ConfigurationPlaceCase> {};

// Only a regular file of at most 64 MiB is read; anything else answers at once as a
// missing file does (the server is not configured), and the gateway log says why.
TEST_P(SeekgateConfigurationPlace, AnswersAsWithoutTheFile) {
  const ConfigurationPlaceCase& placeCase = GetParam();
  CgiFolder folder(kStreamIni);
  WriteFile(folder.GatewayLogPath(), "");
  fs::remove(folder.StreamIniPath());
  placeCase.make(folder.StreamIniPath());

  const ChildResult result = RunSeekgate(folder, kConfigurationPlaceQuery);

  EXPECT_EQ(result.standardOutput, kHeader + "207\n");
  const std::vector<std::string> lines = LogLines(ReadFile(folder.GatewayLogPath()));
  // "<time stamp> В конфигурационном файле не существует сервер 192.0.2.1" comes last.
  ASSERT_EQ(lines.size(), placeCase.why.empty() ? 1u : 2u);
  EXPECT_TRUE(lines.back().ends_with(" 192.0.2.1")) << lines.back();
  if (!placeCase.why.empty()) {
    EXPECT_NE(lines.front().find(folder.StreamIniPath().string()), std::string::npos)
        << lines.front();
    EXPECT_TRUE(lines.front().ends_with(placeCase.why)) << lines.front();
  }
}

// "слишком много символических ссылок в пути (петля ссылок)"
const std::string kLinkLoop =
    "\xF1\xEB\xE8\xF8\xEA\xEE\xEC \xEC\xED\xEE\xE3\xEE \xF1\xE8\xEC\xE2\xEE\xEB\xE8"
    "\xF7\xE5\xF1\xEA\xE8\xF5 \xF1\xF1\xFB\xEB\xEE\xEA \xE2 \xEF\xF3\xF2\xE8 (\xEF\xE5"
    "\xF2\xEB\xFF \xF1\xF1\xFB\xEB\xEE\xEA)";

// Links and FIFOs beside the places that every file system has.
std::vector<ConfigurationPlaceCase> AllConfigurationPlaceCases() {
  std::vector<ConfigurationPlaceCase> cases = {
      {"Fifo", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0); },
       kNotRegular},
      {"LinkToAnEndlessDevice", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); },
       kNotRegular},
      {"LoopingLink", [](const fs::path& path) { fs::create_symlink(path, path); },
       kCannotOpen + kLinkLoop},
  };
  cases.insert(cases.end(), kConfigurationPlaceCases.begin(), kConfigurationPlaceCases.end());
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, SeekgateConfigurationPlace,
                         testing::ValuesIn(AllConfigurationPlaceCases()),
                         [](const testing::TestParamInfo<ConfigurationPlaceCase>& info) {
                           return info.param.name;
                         });

// A stream.ini that the program's user may not read is told in the log as such. Root
// reads through any permission, so as root the program runs as the user nobody, from a
// copy in a folder given to nobody (the build folder may be closed to nobody).
TEST(SeekgateConfigurationPermission, LogsThatTheFileMayNotBeRead) {
  constexpr uid_t kNobody = 65534;
  CgiFolder folder(kStreamIni);
  WriteFile(folder.GatewayLogPath(), "");
  fs::permissions(folder.StreamIniPath(), fs::perms::none);
  const fs::path program = folder.path() / "seekgate";
  fs::copy_file(SEEKGATE_PATH, program);
  ChildRun run =
      CgiRun(program, folder.path(),
             "server_name=192.0.2.1&sender_name=Gate&is_anonymous_access=true&descriptor=1"
             "&command=5&nav_type=change_direction");
  if (::geteuid() == 0) {
    for (const fs::path& path : {folder.path(), folder.path() / "ini", folder.path() / "log",
                                 folder.StreamIniPath(), folder.GatewayLogPath(), program}) {
      ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0) << path;
    }
    run.arguments.insert(run.arguments.begin(),
                         {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }

  const ChildResult result = RunChild(run);

  EXPECT_EQ(result.standardOutput, kHeader + "207\n");
  const std::vector<std::string> lines = LogLines(ReadFile(folder.GatewayLogPath()));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines.front().find(folder.StreamIniPath().string()), std::string::npos)
      << lines.front();
  // " не прочитан: нет прав доступа"
  EXPECT_TRUE(lines.front().ends_with(kCannotOpen +
                                      "\xED\xE5\xF2 \xEF\xF0\xE0\xE2 \xE4\xEE\xF1\xF2\xF3\xEF\xE0"))
      << lines.front();
}

}  // namespace
}  // namespace e2e::seekgate
