// seekgate behind a real lighttpd, called with curl, talking to the video
// server simulator: the bytes it puts on the wire, the status line of every
// outcome, and the lines of its logs.

#include <gtest/gtest.h>
#include <iconv.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files.h"
#include "loglines.h"
#include "loopback.h"
#include "support/hextext.h"
#include "support/temporaryfolder.h"
#include "videoserver.h"
#include "webserver.h"

namespace e2e::seekgate {
namespace {

using namespace std::chrono_literals;

// seekgate's own waits are 10 s each; this only keeps a hanging request from
// hanging the test and says nothing about speed.
constexpr std::chrono::seconds requestLimit = 40s;

std::string Windows1251(std::string_view utf8) {
  iconv_t converter = ::iconv_open("WINDOWS-1251", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error("iconv cannot convert UTF-8 to WINDOWS-1251");
  }
  std::string input(utf8);
  std::string output(input.size(), '\0');
  char* in = input.data();
  char* out = output.data();
  size_t inLeft = input.size();
  size_t outLeft = output.size();
  const size_t result = ::iconv(converter, &in, &inLeft, &out, &outLeft);
  ::iconv_close(converter);
  if (result == static_cast<size_t>(-1)) {
    throw std::runtime_error("not convertible to WINDOWS-1251: " + input);
  }
  output.resize(output.size() - outLeft);
  return output;
}

std::string Bytes(std::initializer_list<unsigned char> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

using testsupport::Hex;

// Every "{server}" in `text` replaced with the server name of the test.
std::string WithServer(std::string text, const std::string& server) {
  for (size_t at = text.find("{server}"); at != std::string::npos;
       at = text.find("{server}", at + server.size())) {
    text.replace(at, 8, server);
  }
  return text;
}

const std::string entrance = Windows1251("Вход 2");
// The camera "Вход 2" as the applet sends it: Windows-1251, percent-encoded.
const std::string entranceParameter = "&sender_name=%C2%F5%EE%E4%202";
const std::string anonymous = "&is_anonymous_access=true";
// Base64 of "operator%201" and of "pa%24%24w0rd": the login "operator 1" and
// the password "pa$$w0rd" once both decodings are undone.
const std::string ownCredentials = "&zorivex_l=b3BlcmF0b3IlMjAx&zorivex_pswd=cGElMjQlMjR3MHJk";
const std::string changeDirection = "&descriptor=1&command=5&nav_type=change_direction";

// One video server section named like server_name, with its anonymous
// account and two cameras; other sections never matter to seekgate.
std::string StreamIni(const std::string& section) {
  return "[192.0.2.1]\r\nsender0=" + entrance + "\r\n" + "[" + section +
         "]\r\n"
         "Login=guest\r\n"
         "Password=secret\r\n"
         "sender0=" +
         Windows1251("Парковка") + "\r\nsender1=" + entrance + "\r\n";
}

std::string Url(const WebServer& web, const std::string& server, const std::string& rest) {
  return web.url("/cgi-bin/seekgate?server_name=" + server + rest);
}

// A change of direction of the camera "Вход 2" with the request's own credentials.
HttpResponse ChangeDirectionWithOwnCredentials(const WebServer& web, const VideoServer& video) {
  return HttpGet(Url(web, video.serverName(), entranceParameter + ownCredentials + changeDirection),
                 requestLimit);
}

void SwitchGatewayLogOn(const WebServer& web) { WriteFile(web.LogDirectory() / "lm_log.txt", ""); }

std::string GatewayLog(const WebServer& web) { return ReadFile(web.LogDirectory() / "lm_log.txt"); }

// command.log and video_net.log beside the program.
void SwitchTrafficLogsOn(const WebServer& web) {
  WriteFile(web.CgiDirectory() / "command.log", "");
  WriteFile(web.CgiDirectory() / "video_net.log", "");
}

// Marks an expected gateway log line that begins with the request time stamp
// and a blank; the stamp's format follows the locale, so only the text after
// it is compared.
const std::string timeStamp = "<time> ";

// Compares the gateway log with the expected lines, written in UTF-8 here
// and expected on disk in Windows-1251.
void ExpectGatewayLog(const std::string& log, const std::vector<std::string>& expected,
                      const std::string& server) {
  const std::vector<std::string> lines = LogLines(log);
  ASSERT_EQ(lines.size(), expected.size()) << "gateway log:\n" << log;
  for (size_t index = 0; index < lines.size(); ++index) {
    const std::string& line = lines[index];
    std::string text = Windows1251(WithServer(expected[index], server));
    if (!text.starts_with(timeStamp)) {
      EXPECT_EQ(line, text) << "line " << index + 1;
      continue;
    }
    text.erase(0, timeStamp.size());
    ASSERT_GT(line.size(), text.size() + 1) << "line " << index + 1 << ": " << line;
    EXPECT_TRUE(line.ends_with(" " + text)) << "line " << index + 1 << ": " << line;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[0])))
        << "line " << index + 1 << " does not begin with a time stamp: " << line;
  }
}

// --- The bytes on the wire -------------------------------------------------

struct WireCase {
  std::string name;
  // Everything after the camera: mode, credentials, descriptor, command.
  std::string parameters;
  // All that the video server receives after the first line.
  std::string expectedAfterFirstLine;
};

void PrintTo(const WireCase& wireCase, std::ostream* output) { *output << wireCase.name; }

class SeekgateWireBytes : public testing::TestWithParam<WireCase> {};

TEST_P(SeekgateWireBytes, SendsLoginDescriptorAndCommandFrame) {
  const WireCase& wireCase = GetParam();
  VideoServer video({"--connections", "1"});
  WebServer web({.cgiPrograms = {SEEKGATE_PATH}, .streamIni = StreamIni(video.serverName())});

  const HttpResponse response =
      HttpGet(Url(web, video.serverName(), entranceParameter + wireCase.parameters), requestLimit);

  EXPECT_EQ(response.body, "200\n") << "server log:\n" << web.ServerLog();
  // The simulator ends once its one client has closed the connection.
  EXPECT_EQ(video.WaitForExit(30s), 0) << "seekgate did not close the connection";
  const std::string firstLine = "c@*17*@ommandarchstream " + entrance + '\0';
  EXPECT_EQ(Hex(video.RecordedBytes()), Hex(firstLine + wireCase.expectedAfterFirstLine));
}

const std::string anonymousLogin = std::string("guest\0secret\0", 13);
const std::string ownLogin = std::string("operator 1\0pa$$w0rd\0", 20);
const std::string dateTime =
    "&nav_type=change_datetime_position&date_time_position=25.12.200714:30:05";
// Command 7, then the packed 25.12.2007 14:30:05.
const std::string dateTimeFrame =
    Bytes({0x10, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,
           0x0C, 0x00, 0x00, 0x00, 0x85, 0xE7, 0x00, 0x00, 0xC8, 0x7C, 0x7D, 0x00});

INSTANTIATE_TEST_SUITE_P(
    Cases, SeekgateWireBytes,
    testing::Values(
        WireCase{
            "DirectionAnonymous", anonymous + "&descriptor=258&command=5&nav_type=change_direction",
            anonymousLogin + Bytes({0x02, 0x01, 0x00, 0x00}) +
                Bytes({0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00})},
        WireCase{
            "DirectionOwnCredentials",
            ownCredentials + "&descriptor=-1&command=-1&nav_type=change_direction",
            ownLogin + Bytes({0xFF, 0xFF, 0xFF, 0xFF}) +
                Bytes({0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF})},
        // Credentials in the request do not count in anonymous mode.
        WireCase{"DateTimeAnonymous",
                 anonymous + ownCredentials + "&descriptor=1&command=7" + dateTime,
                 anonymousLogin + Bytes({0x01, 0x00, 0x00, 0x00}) + dateTimeFrame},
        WireCase{"DateTimeOwnCredentials", ownCredentials + "&descriptor=1&command=7" + dateTime,
                 ownLogin + Bytes({0x01, 0x00, 0x00, 0x00}) + dateTimeFrame}),
    [](const testing::TestParamInfo<WireCase>& info) { return info.param.name; });

// --- Status lines and the gateway log ---------------------------------------

struct StatusCase {
  std::string name;
  // vipsim's options; nothing: no video server, the port stays unused.
  std::optional<std::vector<std::string>> simulator = std::nullopt;
  // server_name; "{server}" is the simulator's address, or the unused port.
  std::string server = "{server}";
  // False: stream.ini has no section of that name.
  bool serverConfigured = true;
  // Everything after server_name.
  std::string parameters;
  std::string expectedBody;
  // "<time> " stands for the request time stamp.
  std::vector<std::string> expectedLog = {};
};

void PrintTo(const StatusCase& statusCase, std::ostream* output) { *output << statusCase.name; }

class SeekgateStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(SeekgateStatus, AnswersAndLogsTheOutcome) {
  const StatusCase& statusCase = GetParam();
  std::optional<VideoServer> video;
  std::string address;
  if (statusCase.simulator) {
    video.emplace(*statusCase.simulator);
    address = video->serverName();
  } else {
    address = "127.0.0.1:" + std::to_string(FindFreePort());
  }
  const std::string server = WithServer(statusCase.server, address);
  WebServer web({.cgiPrograms = {SEEKGATE_PATH},
                 .streamIni = StreamIni(statusCase.serverConfigured ? server : "192.0.2.2")});
  SwitchGatewayLogOn(web);

  const HttpResponse response = HttpGet(Url(web, server, statusCase.parameters), requestLimit);

  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.header("Content-Type"), "video/kavex");
  EXPECT_EQ(response.header("Cache-Control"), "no-cache");
  EXPECT_EQ(response.body, statusCase.expectedBody) << "server log:\n" << web.ServerLog();
  ExpectGatewayLog(GatewayLog(web), statusCase.expectedLog, server);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeekgateStatus,
    testing::Values(
        StatusCase{.name = "Attached",
                   .simulator = std::vector<std::string>{},
                   .parameters = entranceParameter + anonymous + changeDirection,
                   .expectedBody = "200\n"},
        // Attached first; the missing position is found only afterwards.
        StatusCase{.name = "AttachedButNoDateTimePosition",
                   .simulator = std::vector<std::string>{},
                   .parameters = entranceParameter + anonymous +
                                 "&descriptor=1&command=7&nav_type=change_datetime_position",
                   .expectedBody = "200\n'date_time_position' parametr is not exist\n"},
        StatusCase{.name = "NothingListening",
                   .parameters = entranceParameter + ownCredentials + changeDirection,
                   .expectedBody = "201\n",
                   .expectedLog = {"Privet2"}},
        StatusCase{.name = "HostNotResolvable",
                   .server = "no-such-host.invalid",
                   .parameters = entranceParameter + ownCredentials + changeDirection,
                   .expectedBody = "201\n",
                   .expectedLog = {"Privet2"}},
        // The colon of the port comes after the slash: no valid address.
        StatusCase{.name = "MalformedAddress",
                   .server = "host/x",
                   .parameters = entranceParameter + ownCredentials + changeDirection,
                   .expectedBody = "201\n",
                   .expectedLog = {"Privet2"}},
        StatusCase{
            .name = "OwnCredentialsRefused",
            .simulator = std::vector<std::string>{"--reply-for-login", "operator 1=unknown user"},
            .parameters = entranceParameter + ownCredentials + changeDirection,
            .expectedBody = "202\n",
            .expectedLog = {"unknown user"}},
        StatusCase{.name = "ReplyMustBeExactly206",
                   .simulator = std::vector<std::string>{"--reply", "2060"},
                   .parameters = entranceParameter + ownCredentials + changeDirection,
                   .expectedBody = "202\n",
                   .expectedLog = {"2060"}},
        // A reply cannot forge a log line of its own.
        StatusCase{.name = "ControlCharactersOfTheReplyShownAsHex",
                   .simulator = std::vector<std::string>{"--reply", "two\nlines\x01"},
                   .parameters = entranceParameter + ownCredentials + changeDirection,
                   .expectedBody = "202\n",
                   .expectedLog = {"two\\x0Alines\\x01"}},
        StatusCase{.name = "AnonymousRefused",
                   .simulator = std::vector<std::string>{"--reply-for-camera",
                                                         entrance + "=no guest account"},
                   .parameters = entranceParameter + anonymous + changeDirection,
                   .expectedBody = "207\n",
                   .expectedLog = {"no guest account",
                                   timeStamp + "В конфигурации не указан логин/пароль анонимного "
                                               "доступа к серверу {server}"}},
        StatusCase{
            .name = "ServerNotConfigured",
            .serverConfigured = false,
            .parameters = entranceParameter + anonymous + changeDirection,
            .expectedBody = "207\n",
            .expectedLog = {timeStamp + "В конфигурационном файле не существует сервер {server}"}},
        // The decoded camera name goes to the log, its newline made visible.
        StatusCase{.name = "CameraNotConfigured",
                   .parameters = "&sender_name=Yard%0Agate" + ownCredentials + changeDirection,
                   .expectedBody = "207\n",
                   .expectedLog = {timeStamp + "В конфигурационном файле для сервера:{server} не "
                                               "существует канал:Yard\\x0Agate"}}),
    [](const testing::TestParamInfo<StatusCase>& info) { return info.param.name; });

// --- Server addresses --------------------------------------------------------

// A port outside 1-65535, or anything after its digits, makes the address malformed:
// 201, and nothing reaches the server at the port the text would wrap to or begins
// with.
TEST(SeekgateAddress, MalformedPortSendsNothing) {
  VideoServer video;
  const int port = video.port();
  const std::vector<std::string> names = {
      "127.0.0.1:" + std::to_string(port + 65536),
      "127.0.0.1:-" + std::to_string(65536 - port),
      "127.0.0.1:" + std::to_string(port) + "junk",
  };
  std::string streamIni;
  for (const std::string& name : names)
    streamIni += "[" + name + "]\r\nsender0=" + entrance + "\r\n";
  WebServer web({.cgiPrograms = {SEEKGATE_PATH}, .streamIni = streamIni});
  SwitchGatewayLogOn(web);

  for (const std::string& name : names) {
    EXPECT_EQ(
        HttpGet(Url(web, name, entranceParameter + ownCredentials + changeDirection), requestLimit)
            .body,
        "201\n")
        << name;
  }

  ExpectGatewayLog(GatewayLog(web), {"Privet2", "Privet2", "Privet2"}, "");
  EXPECT_EQ(video.RecordedBytes(), "");
}

// A server name that is no dotted address is looked up (here in /etc/hosts), and the
// session goes on with the address found.
TEST(SeekgateAddress, LooksUpANameThatIsNoDottedAddress) {
  VideoServer video({"--connections", "1"});
  const std::string name = "localhost:" + std::to_string(video.port());
  WebServer web({.cgiPrograms = {SEEKGATE_PATH}, .streamIni = StreamIni(name)});

  EXPECT_EQ(
      HttpGet(Url(web, name, entranceParameter + anonymous + changeDirection), requestLimit).body,
      "200\n")
      << "server log:\n"
      << web.ServerLog();
  EXPECT_EQ(video.WaitForExit(30s), 0) << "seekgate did not close the connection";
}

// --- A slow or broken video server ------------------------------------------

// The gateway log's line on what ended a reply line before its NUL.
const std::string serverClosed =
    timeStamp + "Сервер {server} закрыл соединение, не дослав строку ответа на вход";
const std::string serverSilent =
    timeStamp + "Сервер {server} молчал 10 с, не дослав строку ответа на вход";

struct ServerFaultCase {
  std::string name;
  std::vector<std::string> simulator;
  std::string expectedBody;
  std::vector<std::string> expectedLog;
};

void PrintTo(const ServerFaultCase& faultCase, std::ostream* output) { *output << faultCase.name; }

class SeekgateServerFault : public testing::TestWithParam<ServerFaultCase> {};

// Every wait on the server is bounded: the request ends with its status line
// and seekgate closes the connection, whatever the server does.
TEST_P(SeekgateServerFault, AnswersAndEnds) {
  const ServerFaultCase& faultCase = GetParam();
  std::vector<std::string> options = faultCase.simulator;
  options.insert(options.end(), {"--connections", "1"});
  VideoServer video(options);
  WebServer web({.cgiPrograms = {SEEKGATE_PATH}, .streamIni = StreamIni(video.serverName())});
  SwitchGatewayLogOn(web);

  const HttpResponse response = ChangeDirectionWithOwnCredentials(web, video);

  EXPECT_EQ(response.body, faultCase.expectedBody) << "server log:\n" << web.ServerLog();
  EXPECT_EQ(video.WaitForExit(30s), 0) << "seekgate did not close the connection";
  ExpectGatewayLog(GatewayLog(web), faultCase.expectedLog, video.serverName());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeekgateServerFault,
    testing::Values(
        // No reply within 10 s reads as an empty reply line.
        ServerFaultCase{"SilentServer", {"--mode", "silent"}, "202\n", {"", serverSilent}},
        ServerFaultCase{
            "ClosesAfterLogin", {"--mode", "close-after-login"}, "202\n", {"", serverClosed}},
        // The bytes before the silence are the reply line.
        ServerFaultCase{"ReplyLineWithoutItsEnd",
                        {"--mode", "no-line-end", "--reply", "busy"},
                        "202\n",
                        {"busy", serverSilent}},
        // Urgent data stays out of the reply line and wakes no wait: the reply that
        // follows it is read as sent, and a server silent after it gets the wait of
        // 10 s, not a busy wait until the request's end.
        ServerFaultCase{"UrgentByteBeforeTheReply",
                        {"--mode", "urgent", "--dribble-seconds", "1"},
                        "200\n",
                        {}},
        ServerFaultCase{"UrgentByteThenSilence",
                        {"--mode", "urgent", "--dribble-seconds", "60"},
                        "202\n",
                        {"", serverSilent}},
        // Each byte within the wait keeps the line going.
        ServerFaultCase{
            "SlowReplyLine", {"--mode", "dribble", "--dribble-seconds", "1"}, "200\n", {}},
        // After 200 nothing more is printed, whatever the reply frame does.
        ServerFaultCase{"HugeReplyFrame", {"--mode", "huge-frame"}, "200\n", {}},
        ServerFaultCase{"NoReplyFrame", {"--mode", "no-reply-frame"}, "200\n", {}},
        ServerFaultCase{"ClosesAfterCommand", {"--mode", "close-after-command"}, "200\n", {}},
        // A refused connection is tried once more after a pause: the second attempt
        // gets the session.
        ServerFaultCase{"RefusesTheFirstConnection", {"--mode", "refuse-first"}, "200\n", {}}),
    [](const testing::TestParamInfo<ServerFaultCase>& info) { return info.param.name; });

// A server that accepts and closes at once was reached: every request gets the
// answer of a refused login, whether the close arrives before, between or after the
// login sends, and never a gateway killed by a broken pipe. The log tells each time
// that the server closed the connection.
TEST(SeekgateServerClosesAtOnce, AnswersEveryRequestAsARefusedLogin) {
  constexpr int kOwnCredentials = 50;
  constexpr int kAnonymous = 10;
  VideoServer video(
      {"--mode", "close-at-once", "--connections", std::to_string(kOwnCredentials + kAnonymous)});
  WebServer web({.cgiPrograms = {SEEKGATE_PATH}, .streamIni = StreamIni(video.serverName())});

  std::vector<std::string> bodies;
  for (int request = 0; request < kOwnCredentials; ++request) {
    SwitchGatewayLogOn(web);
    bodies.push_back(ChangeDirectionWithOwnCredentials(web, video).body);
    ExpectGatewayLog(GatewayLog(web), {"", serverClosed}, video.serverName());
  }
  for (int request = 0; request < kAnonymous; ++request) {
    SwitchGatewayLogOn(web);
    bodies.push_back(
        HttpGet(Url(web, video.serverName(), entranceParameter + anonymous + changeDirection),
                requestLimit)
            .body);
    ExpectGatewayLog(GatewayLog(web),
                     {"", serverClosed,
                      timeStamp + "В конфигурации не указан логин/пароль анонимного доступа к "
                                  "серверу {server}"},
                     video.serverName());
  }

  std::vector<std::string> expected(kOwnCredentials, "202\n");
  expected.insert(expected.end(), kAnonymous, "207\n");
  EXPECT_EQ(bodies, expected) << "server log:\n" << web.ServerLog();
}

// --- Logs switched on and off -----------------------------------------------

// Logs are written only to files that exist: refused requests of every kind
// create none.
TEST(SeekgateLogs, NoLogFileIsCreated) {
  VideoServer video({"--reply", "refused", "--connections", "1"});
  const std::string unused = "127.0.0.1:" + std::to_string(FindFreePort());
  WebServer web({.cgiPrograms = {SEEKGATE_PATH},
                 .streamIni = StreamIni(video.serverName()) + "[" + unused +
                              "]\r\nsender0=" + entrance + "\r\n"});
  const std::string parameters = entranceParameter + ownCredentials + changeDirection;

  EXPECT_EQ(HttpGet(Url(web, "192.0.2.99", parameters), requestLimit).body, "207\n");
  EXPECT_EQ(HttpGet(Url(web, unused, parameters), requestLimit).body, "201\n");
  EXPECT_EQ(HttpGet(Url(web, video.serverName(), parameters), requestLimit).body, "202\n");

  EXPECT_TRUE(std::filesystem::is_empty(web.LogDirectory()));
  EXPECT_FALSE(std::filesystem::exists(web.CgiDirectory() / "command.log"));
  EXPECT_FALSE(std::filesystem::exists(web.CgiDirectory() / "video_net.log"));
}

// The command log holds every line sent, but never the password; the network
// log tells that the server closed the connection while the reply was awaited.
TEST(SeekgateLogs, TrafficLogsWhenTheirFilesExist) {
  VideoServer video({"--mode", "close-after-login", "--connections", "1"});
  WebServer web({.cgiPrograms = {SEEKGATE_PATH}, .streamIni = StreamIni(video.serverName())});
  SwitchTrafficLogsOn(web);

  ASSERT_EQ(ChangeDirectionWithOwnCredentials(web, video).body, "202\n") << "server log:\n"
                                                                         << web.ServerLog();

  // "send: <line> Time=day/month/year hour:minute:second:millisecond"
  const std::regex commandLine(
      R"(send: (.*) Time=\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{1,2}:\d{1,2}:\d{1,3})");
  const std::vector<std::string> sent = {"c@*17*@ommandarchstream " + entrance, "operator 1",
                                         "********"};
  const std::string commandLog = ReadFile(web.CgiDirectory() / "command.log");
  const std::vector<std::string> commandLines = LogLines(commandLog);
  ASSERT_EQ(commandLines.size(), sent.size()) << commandLog;
  for (size_t index = 0; index < sent.size(); ++index) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(commandLines[index], match, commandLine)) << commandLines[index];
    EXPECT_EQ(match[1], sent[index]);
  }
  EXPECT_EQ(commandLog.find("pa$$w0rd"), std::string::npos);

  // "Mess=<message> Time:Sun Jan 02 15:04:05 2009"
  const std::regex networkLine(
      R"(Mess=(.*) Time:[A-Z][a-z]{2} [A-Z][a-z]{2} \d{2} \d{2}:\d{2}:\d{2} \d{4})");
  const std::string networkLog = ReadFile(web.CgiDirectory() / "video_net.log");
  const std::vector<std::string> networkLines = LogLines(networkLog);
  ASSERT_EQ(networkLines.size(), 1u) << networkLog;
  std::smatch match;
  ASSERT_TRUE(std::regex_match(networkLines[0], match, networkLine)) << networkLines[0];
  EXPECT_EQ(match[1], Windows1251("Закрыли сокет в read_wait_buf"));
}

// The web server may name the folder of ini/stream.ini (LUMETRA_CONFIG_DIR) and the
// folder of all three logs (LUMETRA_LOG_DIR); nothing then lands beside the program.
TEST(SeekgateLogs, FoldersTheWebServerNames) {
  VideoServer video({"--mode", "close-after-login", "--connections", "1"});
  testsupport::TemporaryFolder configuration("kit-config-");
  testsupport::TemporaryFolder logs("kit-logs-");
  WriteFile(configuration.path() / "ini" / "stream.ini", StreamIni(video.serverName()));
  for (const char* name : {"lm_log.txt", "command.log", "video_net.log"}) {
    WriteFile(logs.path() / name, "");
  }
  // No stream.ini beside the program: a request that read it would be refused with 207.
  WebServer web({.cgiPrograms = {SEEKGATE_PATH},
                 .streamIni = std::nullopt,
                 .environment = {{"LUMETRA_CONFIG_DIR", configuration.path().string()},
                                 {"LUMETRA_LOG_DIR", logs.path().string()}}});
  SwitchGatewayLogOn(web);
  SwitchTrafficLogsOn(web);

  ASSERT_EQ(ChangeDirectionWithOwnCredentials(web, video).body, "202\n") << "server log:\n"
                                                                         << web.ServerLog();

  // The empty reply line of the closed connection, the three lines sent, the close.
  ExpectGatewayLog(ReadFile(logs.path() / "lm_log.txt"), {"", serverClosed}, video.serverName());
  EXPECT_EQ(LogLines(ReadFile(logs.path() / "command.log")).size(), 3u);
  EXPECT_EQ(LogLines(ReadFile(logs.path() / "video_net.log")).size(), 1u);
  EXPECT_EQ(GatewayLog(web), "");
  EXPECT_EQ(ReadFile(web.CgiDirectory() / "command.log"), "");
  EXPECT_EQ(ReadFile(web.CgiDirectory() / "video_net.log"), "");
}

}  // namespace
}  // namespace e2e::seekgate
