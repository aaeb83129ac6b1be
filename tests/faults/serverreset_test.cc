// seekgate against a video server that accepts each connection and resets it at once
// (TCP RST) before any reply. Which of seekgate's calls learns of the reset first, the
// connection attempt, a send of the login lines or the wait for the reply line, is a
// race that falls differently from request to request; the answer and the log must
// not depend on it.

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include "cgirun.h"
#include "childprocess.h"
#include "e2e/loglines.h"
#include "files.h"
#include "videoserver.h"

namespace faults {
namespace {

using namespace std::chrono_literals;

// Requests of each kind: enough that every way the race can fall comes up many times.
constexpr int kTries = 50;

const std::string kHeader = "Content-type: video/kavex\nCache-Control: no-cache\n\n";

// The gateway log's texts after the request's time stamp, in Windows-1251:
// " Сервер <server> сбросил соединение, не дослав строку ответа на вход"
const std::string kServer = "\x20\xD1\xE5\xF0\xE2\xE5\xF0\x20";
const std::string kResetBeforeReply =
    "\x20\xF1\xE1\xF0\xEE\xF1\xE8\xEB\x20\xF1\xEE\xE5\xE4\xE8\xED\xE5\xED\xE8\xE5\x2C\x20\xED"
    "\xE5\x20\xE4\xEE\xF1\xEB\xE0\xE2\x20\xF1\xF2\xF0\xEE\xEA\xF3\x20\xEE\xF2\xE2\xE5\xF2\xE0"
    "\x20\xED\xE0\x20\xE2\xF5\xEE\xE4";
// " В конфигурации не указан логин/пароль анонимного доступа к серверу <server>"
const std::string kAnonymousRefused =
    "\x20\xC2\x20\xEA\xEE\xED\xF4\xE8\xE3\xF3\xF0\xE0\xF6\xE8\xE8\x20\xED\xE5\x20\xF3\xEA\xE0"
    "\xE7\xE0\xED\x20\xEB\xEE\xE3\xE8\xED\x2F\xEF\xE0\xF0\xEE\xEB\xFC\x20\xE0\xED\xEE\xED\xE8"
    "\xEC\xED\xEE\xE3\xEE\x20\xE4\xEE\xF1\xF2\xF3\xEF\xE0\x20\xEA\x20\xF1\xE5\xF0\xE2\xE5\xF0"
    "\xF3\x20";

// A stamped log line: the time stamp, whose format follows the locale, then `text`.
bool IsStampedLine(const std::string& line, const std::string& text) {
  return line.size() > text.size() && line.ends_with(text);
}

// A server that was reached and reset the connection gets the answer of a refused
// login, as one that closes it in order does, never "201" (no session), and the log
// says in words that the server reset the connection. The simulator serves exactly one
// connection a request: a reset is no reason for a second connection attempt.
TEST(SeekgateServerResets, AnswersEveryRequestAlikeAndLogsTheReset) {
  const struct {
    const char* name;
    const char* credentials;
    const char* body;
    bool anonymousLine;
  } kinds[] = {
      {"anonymous", "&is_anonymous_access=true", "207\n", true},
      // "operator 1" and "pa$$w0rd", percent-encoded, then in Base64.
      {"own credentials", "&zorivex_l=b3BlcmF0b3IlMjAx&zorivex_pswd=cGElMjQlMjR3MHJk", "202\n",
       false},
  };
  e2e::VideoServer video(
      {"--mode", "reset-at-once", "--connections", std::to_string(kTries * std::size(kinds))});
  const std::string server = video.serverName();
  const e2e::CgiFolder cgi("[" + server + "]\r\nLogin=guest\r\nPassword=guest\r\nsender0=Gate\r\n");
  const std::string resetLine = kServer + server + kResetBeforeReply;
  const std::string anonymousLine = kAnonymousRefused + server;

  for (const auto& kind : kinds) {
    for (int attempt = 1; attempt <= kTries; ++attempt) {
      SCOPED_TRACE(std::string(kind.name) + ", request " + std::to_string(attempt));
      e2e::WriteFile(cgi.GatewayLogPath(), "");
      e2e::ChildRun run =
          e2e::CgiRun(SEEKGATE_PATH, cgi.path(),
                      "server_name=" + server + "&sender_name=Gate" + kind.credentials +
                          "&descriptor=1&command=5&nav_type=change_direction");
      run.timeout = 30s;  // a hang guard only
      const e2e::ChildResult result = e2e::RunChild(run);

      EXPECT_EQ(result.exitCode, 0);
      EXPECT_EQ(result.standardOutput, kHeader + kind.body);
      const std::string log = e2e::ReadFile(cgi.GatewayLogPath());
      const std::vector<std::string> lines = e2e::LogLines(log);
      // The reply line that did not come, then what cut it short.
      ASSERT_EQ(lines.size(), kind.anonymousLine ? 3u : 2u) << log;
      EXPECT_EQ(lines[0], "");
      EXPECT_TRUE(IsStampedLine(lines[1], resetLine)) << lines[1];
      if (kind.anonymousLine) {
        EXPECT_TRUE(IsStampedLine(lines[2], anonymousLine)) << lines[2];
      }
    }
  }
  EXPECT_EQ(video.WaitForExit(10s), 0) << "the simulator did not get one connection a request";
}

}  // namespace
}  // namespace faults
