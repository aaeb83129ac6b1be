// The Windows build of senderlist, seekgate, lmcheck and lmsite run under Wine beside the
// Linux build, over the same cases: each pair of runs gets a fresh folder of its
// own with the same files and the same request, and both builds must answer byte
// for byte alike, and as the case expects.
//
// KIT_WINDOWS_BIN names the folder of senderlist.exe, seekgate.exe, lmcheck.exe and
// lmsite.exe;
// without it every test fails. KIT_WINE names the emulator (/usr/lib/wine/wine64
// when unset; set but empty, the programs are started directly, which tries the
// test itself with a second Linux build). Wine's variables (WINEPREFIX, WINEDEBUG,
// ...) and HOME reach the emulator as the test has them. Wine shows the Linux file system as drive
// Z: and starts a program in the Linux folder it was started in.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cgirun.h"
#include "childprocess.h"
#include "e2e/loglines.h"
#include "e2e/seekgatecases.h"
#include "e2e/senderlistcases.h"
#include "e2e/senderlistsample.h"
#include "files.h"
#include "lmsite/editcases.h"
#include "platform/codepage.h"
#include "support/hextext.h"
#include "support/temporaryfolder.h"
#include "videoserver.h"

namespace e2e::wine {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;
namespace fs = std::filesystem;

// --- The two builds ----------------------------------------------------------

// A program and how it is started: directly, or by an emulator that gets the
// program's path as its first argument.
struct Program {
  fs::path emulator;  // empty: started directly
  fs::path path;
};

std::optional<std::string> EnvironmentVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

fs::path Emulator() { return EnvironmentVariable("KIT_WINE").value_or("/usr/lib/wine/wine64"); }

Program LinuxProgram(const char* path) { return {{}, path}; }

// `name`.exe of KIT_WINDOWS_BIN.
Program WindowsProgram(const std::string& name) {
  return {Emulator(),
          fs::path(EnvironmentVariable("KIT_WINDOWS_BIN").value_or("")) / (name + ".exe")};
}

// Fails the current test, saying what is missing, unless the folder of the Windows
// build is named and the emulator is there. A program missing from the folder fails
// the tests that run it (RunProgram).
void RequireWindowsBuild() {
  const std::optional<std::string> folder = EnvironmentVariable("KIT_WINDOWS_BIN");
  ASSERT_TRUE(folder && !folder->empty())
      << "KIT_WINDOWS_BIN is not set: set it to the folder of senderlist.exe, seekgate.exe "
         "and lmcheck.exe (the Windows build, scripts/windows), e.g. "
         "KIT_WINDOWS_BIN=$PWD/../build-windows/bin ctest -L windows";
  // Each program runs in a folder of its own, and CTest runs the test in the build's.
  ASSERT_TRUE(fs::path(*folder).is_absolute())
      << "KIT_WINDOWS_BIN=" << *folder << " is no absolute path";
  ASSERT_TRUE(fs::is_directory(*folder)) << "KIT_WINDOWS_BIN=" << *folder << " is no folder";
  const fs::path emulator = Emulator();
  ASSERT_TRUE(emulator.empty() || fs::is_regular_file(emulator))
      << "the emulator " << emulator << " is missing: install wine64 or set KIT_WINE";
}

// Runs `run`, made for the program alone, as the program's emulator starts it. The
// emulator gets its own variables (WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES, ...) and
// HOME, where it finds its default prefix, from the test's environment; the program
// sees them too, but reads none of them. Throws std::runtime_error when the program
// is missing.
//
// The first program after an idle time makes Wine start its services (services.exe,
// rpcss.exe, ...), which inherit the program's standard error and hold it open until
// they end, long after the program. Were that the test's own, CTest would wait for
// them; so under Wine standard error goes to a file, copied to the test's afterwards.
ChildResult RunProgram(const Program& program, ChildRun run) {
  if (!fs::is_regular_file(program.path)) {
    throw std::runtime_error(program.path.string() + " is missing");
  }
  run.arguments[0] = program.path.string();
  if (program.emulator.empty()) return RunChild(run);
  run.arguments.insert(run.arguments.begin(), program.emulator.string());
  for (const std::string& variable : CurrentEnvironment()) {
    if (variable.starts_with("WINE") || variable.starts_with("HOME=")) {
      run.environment.push_back(variable);
    }
  }
  // The first start in a new prefix makes the prefix, which takes seconds.
  run.timeout = std::max<std::chrono::milliseconds>(run.timeout, 60s);
  const testsupport::TemporaryFolder errors("kit-wine-");
  run.standardError = errors.path() / "errors.txt";
  const ChildResult result = RunChild(run);
  std::cerr << ReadFile(run.standardError);
  return result;
}

// The run of a CGI program in `folder` with `query`, the way a web server makes it.
ChildResult RunCgi(const Program& program, const CgiFolder& folder,
                   const std::optional<std::string>& query) {
  ChildRun run = CgiRun(program.path, folder.path(), query);
  // seekgate's own waits on a video server are 10 s each: a hang guard only.
  run.timeout = 40s;
  return RunProgram(program, run);
}

// `path` as the program knows it: under Wine, on drive Z: with backslashes.
std::string PathFor(const Program& program, const fs::path& path) {
  if (program.emulator.empty()) return path.string();
  std::string text = "Z:" + path.string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

// --- Comparing answers -------------------------------------------------------

using testsupport::Hex;

// Where `actual` first differs from `expected`, with the bytes around that place
// in hex; outputs of megabytes are not printed whole. Empty when they are equal.
std::string Difference(const std::string& expected, const std::string& actual) {
  if (expected == actual) return "";
  const size_t at = static_cast<size_t>(
      std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end()).first -
      expected.begin());
  const size_t from = at < 16 ? 0 : at - 16;
  return "differs at byte " + std::to_string(at) + " (" + std::to_string(actual.size()) +
         " bytes, expected " + std::to_string(expected.size()) + ")\n  expected from byte " +
         std::to_string(from) + ": " + Hex(std::string_view(expected).substr(from, 48)) +
         "\n  actual from byte   " + std::to_string(from) + ": " +
         Hex(std::string_view(actual).substr(from, 48));
}

// Both builds ended with 0, the Linux one answered `expected` and the Windows one
// the same bytes.
void ExpectSameAnswer(const ChildResult& onLinux, const ChildResult& onWindows,
                      const std::string& expected) {
  EXPECT_EQ(onLinux.exitCode, 0) << "Linux";
  EXPECT_EQ(onWindows.exitCode, 0) << "Windows";
  const std::string linuxDifference = Difference(expected, onLinux.standardOutput);
  EXPECT_TRUE(linuxDifference.empty()) << "Linux against the case: " << linuxDifference;
  const std::string windowsDifference =
      Difference(onLinux.standardOutput, onWindows.standardOutput);
  EXPECT_TRUE(windowsDifference.empty()) << "Windows against Linux: " << windowsDifference;
}

template <typename Case>
class Comparison : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override { RequireWindowsBuild(); }
};

class WineComparison : public testing::Test {
 protected:
  void SetUp() override { RequireWindowsBuild(); }
};

template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// --- senderlist --------------------------------------------------------------

const Program kLinuxSenderList = LinuxProgram(SENDERLIST_PATH);

using SenderListQuery = Comparison<senderlist::QueryCase>;

TEST_P(SenderListQuery, AnswersAsOnLinux) {
  const senderlist::QueryCase& queryCase = GetParam();
  CgiFolder linuxFolder(senderlist::typicalStreamIni);
  CgiFolder windowsFolder(senderlist::typicalStreamIni);

  const ChildResult onLinux = RunCgi(kLinuxSenderList, linuxFolder, queryCase.query);
  const ChildResult onWindows =
      RunCgi(WindowsProgram("senderlist"), windowsFolder, queryCase.query);

  ExpectSameAnswer(onLinux, onWindows, senderlist::header + queryCase.expectedBody);
}

INSTANTIATE_TEST_SUITE_P(Cases, SenderListQuery, testing::ValuesIn(senderlist::kQueryCases),
                         CaseName<senderlist::QueryCase>);

using SenderListConfiguration = Comparison<senderlist::ConfigurationCase>;

TEST_P(SenderListConfiguration, ListsAsOnLinux) {
  const senderlist::ConfigurationCase& configurationCase = GetParam();
  CgiFolder linuxFolder(configurationCase.streamIni);
  CgiFolder windowsFolder(configurationCase.streamIni);

  const ChildResult onLinux = RunCgi(kLinuxSenderList, linuxFolder, senderlist::configurationQuery);
  const ChildResult onWindows =
      RunCgi(WindowsProgram("senderlist"), windowsFolder, senderlist::configurationQuery);

  ExpectSameAnswer(onLinux, onWindows, senderlist::header + configurationCase.expectedBody);
}

INSTANTIATE_TEST_SUITE_P(Cases, SenderListConfiguration,
                         testing::ValuesIn(senderlist::kConfigurationCases),
                         CaseName<senderlist::ConfigurationCase>);

// What is no regular file of at most 64 MiB lists as a missing file.
TEST_F(WineComparison, SenderListTakesWhatIsNoReadableFileAsMissing) {
  for (const senderlist::PlaceCase& placeCase : senderlist::kPlaceCases) {
    SCOPED_TRACE(placeCase.name);
    CgiFolder linuxFolder(std::nullopt);
    CgiFolder windowsFolder(std::nullopt);
    placeCase.make(linuxFolder.StreamIniPath());
    placeCase.make(windowsFolder.StreamIniPath());

    const ChildResult onLinux =
        RunCgi(kLinuxSenderList, linuxFolder, senderlist::configurationQuery);
    const ChildResult onWindows =
        RunCgi(WindowsProgram("senderlist"), windowsFolder, senderlist::configurationQuery);

    ExpectSameAnswer(onLinux, onWindows, senderlist::header + senderlist::endMarker);
  }
}

// --- seekgate before a session -------------------------------------------------

const Program kLinuxSeekgate = LinuxProgram(SEEKGATE_PATH);

using SeekgateAnswer = Comparison<seekgate::AnswerCase>;

TEST_P(SeekgateAnswer, AnswersAsOnLinux) {
  const seekgate::AnswerCase& answerCase = GetParam();
  CgiFolder linuxFolder(seekgate::kStreamIni);
  CgiFolder windowsFolder(seekgate::kStreamIni);

  const ChildResult onLinux = RunCgi(kLinuxSeekgate, linuxFolder, answerCase.query);
  const ChildResult onWindows = RunCgi(WindowsProgram("seekgate"), windowsFolder, answerCase.query);

  ExpectSameAnswer(onLinux, onWindows, seekgate::kHeader + answerCase.expectedBody);
}

INSTANTIATE_TEST_SUITE_P(Cases, SeekgateAnswer, testing::ValuesIn(seekgate::kAnswerCases),
                         CaseName<seekgate::AnswerCase>);

using SeekgateConfigurationPlace = Comparison<seekgate::ConfigurationPlaceCase>;

// Anything but a regular file of at most 64 MiB answers as a missing file (the
// server is not configured), and the gateway log of each build tells why in the
// same words, the time stamps and the paths aside. Where the reason is the
// system's own (a file that cannot be opened), only the last line is compared:
// Windows cannot tell a path through a file from a missing folder, so it logs
// none.
TEST_P(SeekgateConfigurationPlace, AnswersAndLogsAsOnLinux) {
  const seekgate::ConfigurationPlaceCase& placeCase = GetParam();
  CgiFolder linuxFolder(seekgate::kStreamIni);
  CgiFolder windowsFolder(seekgate::kStreamIni);
  for (const CgiFolder* folder : {&linuxFolder, &windowsFolder}) {
    WriteFile(folder->GatewayLogPath(), "");
    fs::remove(folder->StreamIniPath());
    placeCase.make(folder->StreamIniPath());
  }

  const ChildResult onLinux =
      RunCgi(kLinuxSeekgate, linuxFolder, seekgate::kConfigurationPlaceQuery);
  const ChildResult onWindows =
      RunCgi(WindowsProgram("seekgate"), windowsFolder, seekgate::kConfigurationPlaceQuery);

  ExpectSameAnswer(onLinux, onWindows, seekgate::kHeader + "207\n");
  const bool systemReason = placeCase.why.starts_with(seekgate::kCannotOpen);
  for (const CgiFolder* folder : {&linuxFolder, &windowsFolder}) {
    const std::string build = folder == &linuxFolder ? "Linux" : "Windows";
    const std::vector<std::string> lines = LogLines(ReadFile(folder->GatewayLogPath()));
    ASSERT_FALSE(lines.empty()) << build;
    // "<time stamp> В конфигурационном файле не существует сервер 192.0.2.1" comes last.
    EXPECT_TRUE(lines.back().ends_with(" 192.0.2.1")) << build << ": " << Hex(lines.back());
    if (systemReason) continue;
    ASSERT_EQ(lines.size(), placeCase.why.empty() ? 1u : 2u) << build;
    if (!placeCase.why.empty()) {
      EXPECT_TRUE(lines.front().ends_with(placeCase.why))
          << build << ": " << Hex(lines.front()) << "\n  expected the end " << Hex(placeCase.why);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SeekgateConfigurationPlace,
                         testing::ValuesIn(seekgate::kConfigurationPlaceCases),
                         CaseName<seekgate::ConfigurationPlaceCase>);

// --- seekgate in a session with the video server simulator -----------------------

// A session of one build against a simulator of its own.
struct Session {
  ChildResult answer;
  std::optional<int> simulatorExit;
  std::string received;
};

Session RunSession(const Program& program, const std::vector<std::string>& simulatorOptions,
                   const std::string& streamIniAfterSection, const std::string& parameters) {
  std::vector<std::string> options = simulatorOptions;
  options.insert(options.end(), {"--connections", "1"});
  VideoServer video(options);
  CgiFolder folder("[" + video.serverName() + "]\r\n" + streamIniAfterSection);
  Session session;
  session.answer = RunCgi(program, folder, "server_name=" + video.serverName() + parameters);
  // The simulator ends once its one client has closed the connection.
  session.simulatorExit = video.WaitForExit(30s);
  session.received = video.RecordedBytes();
  return session;
}

// The camera "Вход 2" in Windows-1251, as stream.ini holds it and as the applet
// sends it, percent-encoded.
const std::string kCamera = senderlist::entrance + " 2";
const std::string kCameraParameter = "&sender_name=%C2%F5%EE%E4%202";
const std::string kSessionIni = "Login=guest\r\nPassword=secret\r\nsender0=" + kCamera + "\r\n";
const std::string kAnonymous = "&is_anonymous_access=true";
// Base64 of "operator%201" and of "pa%24%24w0rd": the login "operator 1" and the
// password "pa$$w0rd" once both decodings are undone.
const std::string kOwnCredentials = "&zorivex_l=b3BlcmF0b3IlMjAx&zorivex_pswd=cGElMjQlMjR3MHJk";
const std::string kDateTime =
    "&descriptor=1&command=7&nav_type=change_datetime_position"
    "&date_time_position=25.12.200714:30:05";

struct SessionCase {
  std::string name;
  std::vector<std::string> simulator;
  // Everything after server_name.
  std::string parameters;
  std::string expectedBody;
};

void PrintTo(const SessionCase& sessionCase, std::ostream* output) { *output << sessionCase.name; }

using SeekgateSession = Comparison<SessionCase>;

// Both builds answer alike and put the same bytes on the wire: the tagged first
// line, the login, the descriptor and the command frame.
TEST_P(SeekgateSession, AnswersAndSendsAsOnLinux) {
  const SessionCase& sessionCase = GetParam();

  const Session onLinux =
      RunSession(kLinuxSeekgate, sessionCase.simulator, kSessionIni, sessionCase.parameters);
  const Session onWindows = RunSession(WindowsProgram("seekgate"), sessionCase.simulator,
                                       kSessionIni, sessionCase.parameters);

  ExpectSameAnswer(onLinux.answer, onWindows.answer, seekgate::kHeader + sessionCase.expectedBody);
  EXPECT_EQ(onLinux.simulatorExit, 0) << "Linux seekgate did not close the connection";
  EXPECT_EQ(onWindows.simulatorExit, 0) << "Windows seekgate did not close the connection";
  EXPECT_TRUE(onLinux.received.starts_with("c@*")) << Hex(onLinux.received);
  EXPECT_EQ(Hex(onWindows.received), Hex(onLinux.received)) << "Windows against Linux";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeekgateSession,
    testing::Values(
        SessionCase{"ChangeDirectionOwnCredentials",
                    {},
                    kCameraParameter + kOwnCredentials +
                        "&descriptor=-1&command=-1&nav_type=change_direction",
                    "200\n"},
        SessionCase{
            "ChangeDirectionAnonymous",
            {},
            kCameraParameter + kAnonymous + "&descriptor=258&command=5&nav_type=change_direction",
            "200\n"},
        SessionCase{
            "DateTimePosition", {}, kCameraParameter + kOwnCredentials + kDateTime, "200\n"},
        // Attached first; the missing position is found only afterwards.
        SessionCase{"DateTimePositionMissing",
                    {},
                    kCameraParameter + kAnonymous +
                        "&descriptor=1&command=7&nav_type=change_datetime_position",
                    "200\n'date_time_position' parametr is not exist\n"},
        SessionCase{"OwnCredentialsRefused",
                    {"--reply-for-login", "operator 1=unknown user"},
                    kCameraParameter + kOwnCredentials +
                        "&descriptor=1&command=5&nav_type=change_direction",
                    "202\n"},
        SessionCase{
            "AnonymousRefused",
            {"--reply-for-camera", kCamera + "=no guest account"},
            kCameraParameter + kAnonymous + "&descriptor=1&command=5&nav_type=change_direction",
            "207\n"}),
    CaseName<SessionCase>);

using SeekgateLogPlace = Comparison<seekgate::LogPlaceCase>;

// A folder where a log belongs keeps that log off: the request is answered as
// without the log.
TEST_P(SeekgateLogPlace, AnswersAsOnLinux) {
  const seekgate::LogPlaceCase& placeCase = GetParam();
  ChildResult answers[2];
  const Program programs[2] = {kLinuxSeekgate, WindowsProgram("seekgate")};
  for (int build = 0; build < 2; ++build) {
    VideoServer video({"--mode", "close-after-login", "--connections", "1"});
    CgiFolder folder("[" + video.serverName() + "]\r\nsender0=Gate\r\n");
    testsupport::TemporaryFolder elsewhere("kit-elsewhere-");
    placeCase.make(folder.path() / placeCase.log, elsewhere.path() / "target.txt");
    answers[build] = RunCgi(programs[build], folder, seekgate::LogPlaceQuery(video.serverName()));
  }

  ExpectSameAnswer(answers[0], answers[1], seekgate::kHeader + "202\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, SeekgateLogPlace, testing::ValuesIn(seekgate::kLogPlaceCases),
                         CaseName<seekgate::LogPlaceCase>);

// --- lmcheck -------------------------------------------------------------------

std::string Ansi(std::u16string_view text) { return platform::Utf16ToWindows1251(text); }

// UTF-16LE bytes with their byte order mark, as Windows editors save a page.
std::string Utf16LittleEndian(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

std::u16string Applet(std::u16string_view name, std::u16string_view server,
                      std::u16string_view sender, std::u16string_view anonymous) {
  return u"<APPLET code=\"Viewer.class\" atype=\"zorivex\" name=\"" + std::u16string(name) +
         u"\" width=\"352\" height=\"288\">\r\n  <PARAM name=\"server\" value=\"" +
         std::u16string(server) + u"\">\r\n  <PARAM name=\"sender\" value=\"" +
         std::u16string(sender) +
         u"\">\r\n  <PARAM name=\"statistic\" value=\"false\">\r\n"
         u"  <PARAM name=\"is_anonymous_access\" value=\"" +
         std::u16string(anonymous) + u"\">\r\n</APPLET>\r\n";
}

std::u16string Page(std::u16string_view applets) {
  return u"<HTML><BODY>\r\n" + std::u16string(applets) + u"</BODY></HTML>\r\n";
}

// A site with a problem of every kind that lmcheck finds without asking servers and
// that every file system can hold, pages in each encoding the configurator reads,
// and an entry named like a page that is a folder.
void MakeSite(const fs::path& site) {
  WriteFile(site / "cgi-bin" / "ini" / "stream.ini",
            Ansi(u"; the servers of the site\r\n"
                 u"[127.0.0.1]\r\nLogin=guest\r\nPassword=guest\r\n"
                 u"sender0=Вход\r\nsender1=Склад\r\nsender2=Вход\r\nsender3=\r\n"
                 u"Sender1=Двор\r\nnote=old camera\r\n"
                 u"[192.0.2.10]\r\nLogin=\r\nPassword=\r\nsender0=Проходная\r\n"
                 u"[Склад]\r\nlogin=web\r\nsender0=Ворота\r\n"
                 u"[СКЛАД]\r\nsender0=Склад\r\n"));
  WriteFile(site / "www" / "a.htm",
            Utf16LittleEndian(Page(Applet(u"Entrance", u"127.0.0.1", u"Вход", u"true") +
                                   Applet(u"Gone", u"192.0.2.99", u"Вход", u"false") +
                                   Applet(u"Wrong", u"127.0.0.1", u"вход", u"false") +
                                   Applet(u"Gate", u"192.0.2.10", u"Проходная", u"true") +
                                   Applet(u"", u"", u"", u"true") +
                                   Applet(u"NoServer", u"", u"Вход", u"false"))));
  WriteFile(site / "www" / "B.html",
            "<HTML><BODY>\r\n"
            "<APPLET atype=\"zorivex\" name=\"Склад\" width=\"352\" height=\"288\">\r\n"
            "<PARAM name=\"server\" value=\"127.0.0.1\">\r\n"
            "<PARAM name=\"sender\" value=\"Склад\">\r\n"
            "</APPLET></BODY></HTML>\r\n");
  WriteFile(site / "www" / "c.htm", Ansi(Page(Applet(u"Ворота", u"Склад", u"Ворота", u"true") +
                                              Applet(u"Ворота2", u"СКЛАД", u"Ворота", u"true"))));
  WriteFile(site / "www" / "empty.htm", "");
  WriteFile(site / "www" / "notes.txt", "<APPLET atype=\"zorivex\"></APPLET>");
  fs::create_directory(site / "www" / "F-folder.HTM");
}

struct LmcheckRun {
  ChildResult result;
  Json report;
};

// lmcheck's JSON report of the site in `folder`, the paths in it with the folder
// replaced by "@SITE@" and their backslashes turned to slashes.
LmcheckRun RunLmcheck(const Program& program, const fs::path& folder) {
  const std::string site = PathFor(program, folder);
  ChildRun run;
  run.arguments = {program.path.string(), "--json",
                   "--web-root",          PathFor(program, folder / "www"),
                   "--ini-dir",           PathFor(program, folder / "cgi-bin")};
  run.timeout = 60s;
  LmcheckRun lmcheck{RunProgram(program, run), Json()};
  lmcheck.report = Json::parse(lmcheck.result.standardOutput, nullptr, false);
  if (lmcheck.report.is_discarded()) return lmcheck;
  auto normalise = [&site](Json& path) {
    std::string text = path.get<std::string>();
    if (text.starts_with(site)) text.replace(0, site.size(), "@SITE@");
    std::replace(text.begin(), text.end(), '\\', '/');
    path = text;
  };
  normalise(lmcheck.report["ini"]["path"]);
  for (Json& page : lmcheck.report["pages"]) normalise(page["path"]);
  for (Json& problem : lmcheck.report["problems"]) normalise(problem["file"]);
  return lmcheck;
}

// The same report of the same site, once its paths are each system's no more.
TEST_F(WineComparison, LmcheckReportsAsOnLinux) {
  testsupport::TemporaryFolder site("kit-lmcheck-");
  MakeSite(site.path());

  const LmcheckRun onLinux = RunLmcheck(LinuxProgram(LMCHECK_PATH), site.path());
  const LmcheckRun onWindows = RunLmcheck(WindowsProgram("lmcheck"), site.path());

  // Problems found: both exit with 1.
  EXPECT_EQ(onLinux.result.exitCode, 1) << "Linux";
  EXPECT_EQ(onWindows.result.exitCode, 1) << "Windows";
  ASSERT_FALSE(onLinux.report.is_discarded()) << "Linux, not JSON:\n"
                                              << onLinux.result.standardOutput;
  ASSERT_FALSE(onWindows.report.is_discarded()) << "Windows, not JSON:\n"
                                                << onWindows.result.standardOutput;
  // Line ends stay "\n": a CR would be a text mode that standard output must not have.
  EXPECT_EQ(onWindows.result.standardOutput.find('\r'), std::string::npos);
  // The site holds a problem of each kind that needs no server.
  std::set<std::string> kinds;
  for (const Json& problem : onLinux.report["problems"]) kinds.insert(problem["kind"]);
  EXPECT_EQ(kinds,
            (std::set<std::string>{"anonymous-without-login", "camera-empty", "camera-repeated",
                                   "key-dropped", "key-repeated", "page-unreadable",
                                   "sections-merge", "unknown-camera", "unknown-server"}));
  EXPECT_EQ(onWindows.report, onLinux.report) << "Windows:\n"
                                              << onWindows.report.dump(2) << "\nLinux:\n"
                                              << onLinux.report.dump(2);
}

// --- lmsite ------------------------------------------------------------------

// A copy of the demo's site in a folder of its own: www/ and ini/stream.ini.
struct DemoSite {
  testsupport::TemporaryFolder folder{"kit-wine-lmsite-"};
  DemoSite() {
    fs::copy(DEMO_FOLDER "/www", folder.path() / "www", fs::copy_options::recursive);
    fs::copy(DEMO_FOLDER "/ini", folder.path() / "ini", fs::copy_options::recursive);
  }
};

ChildResult RunLmsite(const Program& program, const DemoSite& site,
                      const lmsitecases::EditCase& edit) {
  ChildRun run;
  run.arguments = {program.path.string(), "--web-root",
                   PathFor(program, site.folder.path() / "www"), "--ini-dir",
                   PathFor(program, site.folder.path())};
  run.arguments.insert(run.arguments.end(), edit.arguments.begin(), edit.arguments.end());
  // The names on the command line are UTF-8, as a Linux terminal gives them; Wine takes
  // them so into the wide command line.
  run.environment = {"LANG=C.UTF-8"};
  run.timeout = 60s;
  const testsupport::TemporaryFolder input("kit-wine-input-");
  if (!edit.standardInput.empty()) {
    run.standardInput = input.path() / "input";
    WriteFile(run.standardInput, edit.standardInput);
  }
  return RunProgram(program, run);
}

using LmsiteEdit = Comparison<lmsitecases::EditCase>;

// Each edit of lmsite's table leaves the files as the Linux build leaves them.
TEST_P(LmsiteEdit, WritesAsOnLinux) {
  const lmsitecases::EditCase& edit = GetParam();
  const DemoSite linuxSite;
  const DemoSite windowsSite;

  const ChildResult onLinux = RunLmsite(LinuxProgram(LMSITE_PATH), linuxSite, edit);
  const ChildResult onWindows = RunLmsite(WindowsProgram("lmsite"), windowsSite, edit);

  EXPECT_EQ(onLinux.exitCode, edit.exitCode) << "Linux";
  EXPECT_EQ(onWindows.exitCode, edit.exitCode) << "Windows";
  const std::map<std::string, std::string> linuxFiles = FilesBelow(linuxSite.folder.path());
  const std::map<std::string, std::string> windowsFiles = FilesBelow(windowsSite.folder.path());
  for (const auto& [name, bytes] : linuxFiles) {
    const auto windows = windowsFiles.find(name);
    ASSERT_NE(windows, windowsFiles.end()) << name << " is missing on Windows";
    const std::string difference = Difference(bytes, windows->second);
    EXPECT_TRUE(difference.empty()) << name << ", Windows against Linux: " << difference;
  }
  EXPECT_EQ(windowsFiles.size(), linuxFiles.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, LmsiteEdit, testing::ValuesIn(lmsitecases::EditCases()),
                         CaseName<lmsitecases::EditCase>);

// What lmsite prints: the same UTF-8 text into a pipe.
TEST_F(WineComparison, LmsiteListsAsOnLinux) {
  const DemoSite site;
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"servers"}, std::vector<std::string>{"applets", "yard.htm"}}) {
    const lmsitecases::EditCase listing{"listing", arguments, "", 0, {}};
    const ChildResult onLinux = RunLmsite(LinuxProgram(LMSITE_PATH), site, listing);
    const ChildResult onWindows = RunLmsite(WindowsProgram("lmsite"), site, listing);
    EXPECT_EQ(onLinux.exitCode, 0);
    EXPECT_EQ(onWindows.exitCode, 0);
    // The applets' page is named as the web root lists it, on both systems alike.
    EXPECT_EQ(onWindows.standardOutput, onLinux.standardOutput);
  }
}

}  // namespace
}  // namespace e2e::wine
