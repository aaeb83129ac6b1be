// lmcheck run as a program on sites made for each case: what it reports of stream.ini
// and of the pages (compared as parsed JSON), its exit status and readable report, and
// its login check against the video server simulator.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "childprocess.h"
#include "files.h"
#include "loopback.h"
#include "platform/codepage.h"
#include "site/pagetext.h"
#include "support/temporaryfolder.h"
#include "videoserver.h"

namespace e2e::lmcheck {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;
namespace fs = std::filesystem;

// A Windows-1251 text, as stream.ini holds it.
std::string Ansi(std::u16string_view text) { return platform::Utf16ToWindows1251(text); }

// Replaces every "@SITE@" of `text` with `folder`.
std::string WithSite(std::string text, const std::string& folder) {
  for (size_t at = text.find("@SITE@"); at != std::string::npos; at = text.find("@SITE@", at)) {
    text.replace(at, 6, folder);
    at += folder.size();
  }
  return text;
}

// A site in a temporary folder: the web root www/, the configuration folder cgi-bin/
// with ini/stream.ini, and the configurator's settings xdg/Lumetra.conf naming both.
// Everyone may read it, so that lmcheck may run as another user.
class Site : public testsupport::TemporaryFolder {
 public:
  Site() : TemporaryFolder("kit-lmcheck-") {
    ::chmod(path().c_str(), 0755);
    fs::create_directories(path() / "www");
    fs::create_directories(path() / "cgi-bin");
    WriteFile(path() / "xdg" / "Lumetra.conf", "[General]\nhttp_video_path=" + WebRoot() +
                                                   "\nhttp_video_ini_path=" + IniFolder() + "\n");
  }

  std::string WebRoot() const { return (path() / "www").string(); }
  std::string IniFolder() const { return (path() / "cgi-bin").string(); }
  std::string Settings() const { return (path() / "xdg").string(); }

  void WriteIni(std::string_view bytes) const {
    WriteFile(path() / "cgi-bin" / "ini" / "stream.ini", bytes);
  }
  void WritePage(const std::string& name, std::string_view bytes) const {
    WriteFile(path() / "www" / name, bytes);
  }
};

// Who runs lmcheck: the test's own user, or one that cannot read what is closed to
// others (nobody, when the test runs as root, which reads everything).
enum class User { kCaller, kUnprivileged };

struct LmcheckRun {
  std::optional<int> exitCode;
  std::string output;
  std::string errors;
};

LmcheckRun RunLmcheck(const Site& site, std::vector<std::string> arguments,
                      User user = User::kCaller) {
  ChildRun run;
  if (user == User::kUnprivileged && ::geteuid() == 0) {
    run.arguments = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  }
  run.arguments.push_back(LMCHECK_PATH);
  run.arguments.insert(run.arguments.end(), arguments.begin(), arguments.end());
  run.environment = {"XDG_CONFIG_DIRS=" + site.Settings()};
  // The sessions of --online end within 24 seconds each, several at a time.
  run.timeout = 60s;
  run.standardError = site.path() / "errors.txt";
  const ChildResult result = RunChild(run);
  return {result.exitCode, result.standardOutput, ReadFile(site.path() / "errors.txt")};
}

// An APPLET element of ours, with every item the configurator reads.
std::u16string Applet(std::u16string_view name, std::u16string_view server,
                      std::u16string_view sender, std::u16string_view anonymous,
                      std::u16string_view atype = u"zorivex") {
  return u"<APPLET code=\"Viewer.class\" atype=\"" + std::u16string(atype) + u"\" name=\"" +
         std::u16string(name) +
         u"\" width=\"352\" height=\"288\">\r\n"
         u"  <PARAM name=\"server\" value=\"" +
         std::u16string(server) + u"\">\r\n  <PARAM name=\"sender\" value=\"" +
         std::u16string(sender) +
         u"\">\r\n"
         u"  <PARAM name=\"statistic\" value=\"false\">\r\n"
         u"  <PARAM name=\"is_full_screen\" value=\"false\">\r\n"
         u"  <PARAM name=\"is_anonymous_access\" value=\"" +
         std::u16string(anonymous) + u"\">\r\n</APPLET>\r\n";
}

std::u16string Page(std::u16string_view applets) {
  return u"<HTML><BODY>\r\n" + std::u16string(applets) + u"</BODY></HTML>\r\n";
}

// The output of a run as JSON, failing the test when it is none.
Json ParsedOutput(const LmcheckRun& run) {
  const Json parsed = Json::parse(run.output, nullptr, /*allow_exceptions=*/false);
  EXPECT_FALSE(parsed.is_discarded()) << "not JSON:\n" << run.output << run.errors;
  return parsed;
}

// --- One case of each problem kind of stream.ini and the pages -----------------

// Line by line: a comment, a camera twice, an empty camera, a key twice in other letter
// case, a key the configurator drops, a login key in lower case (seekgate reads it, the
// configurator drops it) and two sections that differ in (Cyrillic) letter case only.
const std::u16string kFixtureIni =
    u"; the servers of the site\r\n"
    u"[127.0.0.1]\r\n"
    u"Login=guest\r\n"
    u"Password=guest\r\n"
    u"sender0=Вход\r\n"
    u"sender1=Склад\r\n"
    u"sender2=Вход\r\n"
    u"sender3=\r\n"
    u"Sender1=Двор\r\n"
    u"note=old camera\r\n"
    u"[192.0.2.10]\r\n"
    u"Login=\r\n"
    u"Password=\r\n"
    u"sender0=Проходная\r\n"
    u"[Склад]\r\n"
    u"login=web\r\n"
    u"sender0=Ворота\r\n"
    u"[СКЛАД]\r\n"
    u"sender0=Склад\r\n";

const char kFixtureReport[] = R"json({
  "ini": {"path": "@SITE@/cgi-bin/ini/stream.ini", "servers": [
    {"address": "127.0.0.1", "login": true, "cameras": ["Вход", "Склад", "Вход", ""]},
    {"address": "192.0.2.10", "login": false, "cameras": ["Проходная"]},
    {"address": "Склад", "login": true, "cameras": ["Ворота"]}]},
  "pages": [
    {"path": "@SITE@/www/a.htm", "encoding": "utf-16le", "applets": [
      {"caption": "Entrance", "server": "127.0.0.1", "sender": "Вход", "width": "352",
       "height": "288", "statistic": false, "full_screen": false, "anonymous": true,
       "binding": "bound"},
      {"caption": "Gone", "server": "192.0.2.99", "sender": "Вход", "width": "352",
       "height": "288", "statistic": false, "full_screen": false, "anonymous": false,
       "binding": "unknown-server"},
      {"caption": "Wrong", "server": "127.0.0.1", "sender": "вход", "width": "352",
       "height": "288", "statistic": false, "full_screen": false, "anonymous": false,
       "binding": "unknown-camera"},
      {"caption": "Gate", "server": "192.0.2.10", "sender": "Проходная", "width": "352",
       "height": "288", "statistic": false, "full_screen": false, "anonymous": true,
       "binding": "bound"},
      {"caption": "Апплет0", "server": "", "sender": "", "width": "352", "height": "288",
       "statistic": false, "full_screen": false, "anonymous": true, "binding": "unbound"},
      {"caption": "NoCamera", "server": "192.0.2.10", "sender": "", "width": "352",
       "height": "288", "statistic": false, "full_screen": false, "anonymous": false,
       "binding": "unknown-camera"},
      {"caption": "NoServer", "server": "", "sender": "Вход", "width": "352",
       "height": "288", "statistic": false, "full_screen": false, "anonymous": false,
       "binding": "unknown-server"}]},
    {"path": "@SITE@/www/B.html", "encoding": "utf-8", "applets": [
      {"caption": "Склад", "server": "127.0.0.1", "sender": "Склад", "width": "352",
       "height": "288", "statistic": false, "full_screen": false, "anonymous": true,
       "binding": "bound"}]},
    {"path": "@SITE@/www/c.htm", "encoding": "windows-1251", "applets": [
      {"caption": "Ворота", "server": "Склад", "sender": "Ворота", "width": "352",
       "height": "288", "statistic": false, "full_screen": false, "anonymous": true,
       "binding": "bound"},
      {"caption": "Ворота2", "server": "СКЛАД", "sender": "Ворота", "width": "352",
       "height": "288", "statistic": false, "full_screen": false, "anonymous": true,
       "binding": "bound"}]}],
  "problems": [
    {"kind": "key-dropped", "file": "@SITE@/cgi-bin/ini/stream.ini",
     "message": "line 1: comment \"; the servers of the site\": the configurator's next save drops it"},
    {"kind": "camera-repeated", "file": "@SITE@/cgi-bin/ini/stream.ini",
     "message": "line 7: camera \"Вход\" of [127.0.0.1] is also the camera of line 5: viewers list it twice, and applets cannot tell the two apart"},
    {"kind": "camera-empty", "file": "@SITE@/cgi-bin/ini/stream.ini",
     "message": "line 8: camera key sender3 of [127.0.0.1] has an empty camera name"},
    {"kind": "key-repeated", "file": "@SITE@/cgi-bin/ini/stream.ini",
     "message": "line 9: key Sender1 of [127.0.0.1] repeats the key of line 6: the programs read only the first, and the configurator's next save drops this one"},
    {"kind": "key-dropped", "file": "@SITE@/cgi-bin/ini/stream.ini",
     "message": "line 10: key note of [127.0.0.1] is no camera, Login or Password: the configurator's next save drops it"},
    {"kind": "key-dropped", "file": "@SITE@/cgi-bin/ini/stream.ini",
     "message": "line 16: key login of [Склад] is read by seekgate, but the configurator keeps only Login and Password so spelled: its next save drops the value"},
    {"kind": "sections-merge", "file": "@SITE@/cgi-bin/ini/stream.ini",
     "message": "line 18: section [СКЛАД] and section [Склад] of line 15 are one to the programs (letter case aside): they read only the keys of the first, and the configurator's next save merges the two"},
    {"kind": "unknown-server", "file": "@SITE@/www/a.htm",
     "message": "applet \"Gone\": server 192.0.2.99 is not in stream.ini"},
    {"kind": "unknown-camera", "file": "@SITE@/www/a.htm",
     "message": "applet \"Wrong\": server 127.0.0.1 has no camera \"вход\" in stream.ini"},
    {"kind": "anonymous-without-login", "file": "@SITE@/www/a.htm",
     "message": "applet \"Gate\" is anonymous, but server 192.0.2.10 has no Login in stream.ini: seekgate refuses its visitors (207)"},
    {"kind": "unknown-camera", "file": "@SITE@/www/a.htm",
     "message": "applet \"NoCamera\": server 192.0.2.10 has no camera \"\" in stream.ini"},
    {"kind": "unknown-server", "file": "@SITE@/www/a.htm",
     "message": "applet \"NoServer\" names camera \"Вход\" but no server"},
    {"kind": "page-unreadable", "file": "@SITE@/www/d.htm",
     "message": "cannot be read (Permission denied): the configurator shows it without applets"}]
})json";

// Every kind of problem but those of an unreadable stream.ini and of the servers asked,
// with a page in each encoding the configurator reads; the pages come in the
// configurator's order, letter case aside.
TEST(LmcheckReport, FindsEachProblemOfStreamIniAndThePages) {
  Site site;
  site.WriteIni(Ansi(kFixtureIni));
  // UTF-16LE with its byte order mark: the camera of Wrong differs in letter case only;
  // NoCamera and NoServer are bound half: neither is unbound, each names what is missing.
  site.WritePage(
      "a.htm", testsupport::PageBytesOf(u"\xFEFF" +
                                        Page(Applet(u"Entrance", u"127.0.0.1", u"Вход", u"true") +
                                             Applet(u"Gone", u"192.0.2.99", u"Вход", u"false") +
                                             Applet(u"Wrong", u"127.0.0.1", u"вход", u"false") +
                                             Applet(u"Gate", u"192.0.2.10", u"Проходная", u"true") +
                                             Applet(u"", u"", u"", u"true") +
                                             Applet(u"NoCamera", u"192.0.2.10", u"", u"false") +
                                             Applet(u"NoServer", u"", u"Вход", u"false") +
                                             Applet(u"Other", u"x", u"y", u"true", u"other"))));
  // UTF-8 without a byte order mark, and Windows-1251.
  site.WritePage("B.html",
                 "<HTML><BODY>\r\n"
                 "<APPLET atype=\"zorivex\" name=\"Склад\" width=\"352\" height=\"288\">\r\n"
                 "<PARAM name=\"server\" value=\"127.0.0.1\">\r\n"
                 "<PARAM name=\"sender\" value=\"Склад\">\r\n"
                 "<PARAM name=\"is_anonymous_access\" value=\"true\">\r\n"
                 "</APPLET></BODY></HTML>\r\n");
  // The server's second section, spelled otherwise, names the server too, as in seekgate.
  site.WritePage("c.htm", Ansi(Page(Applet(u"Ворота", u"Склад", u"Ворота", u"true") +
                                    Applet(u"Ворота2", u"СКЛАД", u"Ворота", u"true"))));
  // Not read by whoever runs lmcheck, and not pages at all.
  site.WritePage("d.htm", "<HTML></HTML>");
  ::chmod((site.path() / "www" / "d.htm").c_str(), 0);
  site.WritePage("empty.htm", "");
  site.WritePage("notes.txt", "<APPLET atype=\"zorivex\"></APPLET>");

  const LmcheckRun run =
      RunLmcheck(site, {"--json", "--web-root", site.WebRoot(), "--ini-dir", site.IniFolder()},
                 User::kUnprivileged);

  EXPECT_EQ(run.exitCode, 1) << run.errors;
  const Json expected = Json::parse(WithSite(kFixtureReport, site.path().string()));
  const Json report = ParsedOutput(run);
  EXPECT_EQ(report, expected) << "got:\n" << report.dump(2) << "\nexpected:\n" << expected.dump(2);
}

TEST(LmcheckReport, ReportsAMissingStreamIni) {
  Site site;
  site.WritePage("a.htm", Ansi(Page(Applet(u"Entrance", u"127.0.0.1", u"Вход", u"false"))));

  const LmcheckRun run = RunLmcheck(site, {"--json"});

  EXPECT_EQ(run.exitCode, 1) << run.errors;
  const Json report = ParsedOutput(run);
  EXPECT_EQ(report["ini"]["servers"], Json::array());
  EXPECT_EQ(report["problems"], Json::parse(WithSite(R"([
              {"kind": "ini-unreadable", "file": "@SITE@/cgi-bin/ini/stream.ini",
               "message": "no such file: the CGI programs see no servers, and the configurator does not start"},
              {"kind": "unknown-server", "file": "@SITE@/www/a.htm",
               "message": "applet \"Entrance\": server 127.0.0.1 is not in stream.ini"}])",
                                                     site.path().string())));
}

// --- A clean site, the readable report and the exit status ---------------------

const std::u16string kCleanIni =
    u"[127.0.0.1]\r\nLogin=guest\r\nPassword=guest\r\nsender0=Вход\r\nsender1=Двор\r\n";

TEST(LmcheckReport, ACleanSiteFromTheSettingsExitsWithZero) {
  Site site;
  site.WriteIni(Ansi(kCleanIni));
  site.WritePage("yard.htm",
                 testsupport::PageBytesOf(Page(Applet(u"Yard", u"127.0.0.1", u"Двор", u"true") +
                                               Applet(u"Spare", u"", u"", u"false"))));

  const LmcheckRun run = RunLmcheck(site, {});

  EXPECT_EQ(run.exitCode, 0) << run.errors;
  // Not a terminal: no colour.
  EXPECT_EQ(run.output, "stream.ini: " + site.IniFolder() +
                            "/ini/stream.ini\n"
                            "  127.0.0.1  (login)\n"
                            "    Вход\n"
                            "    Двор\n"
                            "\n"
                            "Pages:\n"
                            "  " +
                            site.WebRoot() +
                            "/yard.htm  utf-16le\n"
                            "    Yard: 127.0.0.1 / Двор  bound  352x288  anonymous\n"
                            "    Spare: (none) / (none)  unbound  352x288\n"
                            "\n"
                            "No problems.\n");
}

TEST(LmcheckReport, ProblemsTakeOneLineEachWithTheirFile) {
  Site site;
  site.WriteIni(Ansi(kCleanIni + u"; old\r\n"));
  // A caption with a line break and an escape: shown, never passed to the terminal.
  site.WritePage("a.htm",
                 Ansi(Page(Applet(u"Two\nlines\x1b[2J", u"192.0.2.7", u"Вход", u"false"))));

  const LmcheckRun run = RunLmcheck(site, {});

  EXPECT_EQ(run.exitCode, 1) << run.errors;
  const std::string problems = run.output.substr(run.output.find("Problems (2):\n"));
  EXPECT_EQ(problems, "Problems (2):\n" + site.IniFolder() +
                          "/ini/stream.ini: key-dropped: line 6: comment \"; old\": the "
                          "configurator's next save drops it\n" +
                          site.WebRoot() +
                          "/a.htm: unknown-server: applet \"Two\\x0Alines\\x1B[2J\": server "
                          "192.0.2.7 is not in stream.ini\n");
}

// On a terminal (here one that script(1) makes) the bindings are coloured, unless
// NO_COLOR is set.
TEST(LmcheckReport, ColoursOnlyOnATerminal) {
  Site site;
  site.WriteIni(Ansi(kCleanIni));
  site.WritePage("yard.htm", Ansi(Page(Applet(u"Yard", u"127.0.0.1", u"Двор", u"false"))));
  const std::string command = std::string(LMCHECK_PATH) + " --web-root " + site.WebRoot() +
                              " --ini-dir " + site.IniFolder();
  const std::string coloured = "\x1b[32mbound\x1b[0m";

  for (const std::string noColour : {"", "1"}) {
    ChildRun run;
    run.arguments = {"/usr/bin/script", "--quiet", "--return", "--command", command, "/dev/null"};
    run.environment = {"PATH=/usr/bin:/bin", "SHELL=/bin/sh", "NO_COLOR=" + noColour};
    const ChildResult result = RunChild(run);

    EXPECT_EQ(result.exitCode, 0) << result.standardOutput;
    EXPECT_EQ(result.standardOutput.find(coloured) != std::string::npos, noColour.empty())
        << "NO_COLOR=" << noColour << "\n"
        << result.standardOutput;
  }
}

// The repository's demo site is what the README shows lmcheck on.
TEST(LmcheckReport, TheDemoSiteIsClean) {
  Site site;
  const LmcheckRun run =
      RunLmcheck(site, {"--json", "--web-root", DEMO_FOLDER "/www", "--ini-dir", DEMO_FOLDER});

  EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
  const Json report = ParsedOutput(run);
  EXPECT_EQ(report["ini"]["servers"].size(), 4u);
  std::vector<std::string> bindings;
  for (const Json& page : report["pages"]) {
    for (const Json& applet : page["applets"]) bindings.push_back(applet["binding"]);
  }
  EXPECT_EQ(bindings, (std::vector<std::string>{"bound", "bound", "bound", "bound", "unbound"}));
}

// --- Names a terminal would obey, and entries named like pages that are none ----

// A name of the web root as the file system holds it (any bytes), and how the readable
// report shows it.
struct NameCase {
  std::string name;
  std::string shown;
};

// Control characters and bytes that are no UTF-8 show as \xNN wherever the readable
// report prints a path: on a terminal 0x9B (raw, or as the UTF-8 of U+009B) starts an
// escape sequence, 0x85 breaks the line, and a stray byte garbles what follows it.
TEST(LmcheckReport, ShowsControlsAndBytesOfNoCharacterInNamesAsEscapes) {
  const std::vector<NameCase> cases = {
      {"c1\x9B"
       "2J.htm",
       "c1\\x9B2J.htm"},
      {"next\x85line.htm", "next\\x85line.htm"},
      {"utf8\xC2\x9D"
       "c1.htm",
       "utf8\\x9Dc1.htm"},
      {"stray\xFF\xFE.htm", "stray\\xFF\\xFE.htm"},
      {"cut\xE2\x82.htm", "cut\\xE2\\x82.htm"},
      {"surrogate\xED\xA0\x80.htm", "surrogate\\xED\\xA0\\x80.htm"},
      {"c0\x1B[2J.htm", "c0\\x1B[2J.htm"},
      {"\xD0\x94\xD0\xB2\xD0\xBE\xD1\x80.htm", "\xD0\x94\xD0\xB2\xD0\xBE\xD1\x80.htm"},
      {"nbsp\xC2\xA0.htm", "nbsp\xC2\xA0.htm"},
  };
  Site site;
  site.WriteIni(Ansi(kCleanIni));
  const std::string page = Ansi(Page(Applet(u"Gone", u"192.0.2.7", u"Вход", u"false")));
  for (const NameCase& nameCase : cases) site.WritePage(nameCase.name, page);

  const LmcheckRun run = RunLmcheck(site, {});

  EXPECT_EQ(run.exitCode, 1) << run.errors;
  for (const NameCase& nameCase : cases) {
    const std::string path = site.WebRoot() + "/" + nameCase.shown;
    EXPECT_NE(run.output.find("\n  " + path + "  windows-1251\n"), std::string::npos)
        << nameCase.shown << "\n"
        << run.output;
    EXPECT_NE(run.output.find("\n" + path + ": unknown-server: "), std::string::npos)
        << nameCase.shown << "\n"
        << run.output;
  }
}

// A text of the site, and how the JSON report writes it.
struct JsonTextCase {
  std::string bytes;    // a camera name (Windows-1251) or a page's file name, as stored
  std::string written;  // the JSON string in the report, quotes included
};

// The bytes of `hex` ("2f77..."), as a script would decode a "path_bytes" field.
std::string BytesOfHex(const std::string& hex) {
  std::string bytes;
  for (size_t at = 0; at + 1 < hex.size(); at += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
  }
  return bytes;
}

// Every control character is written as \u00XX: C0, DEL and C1, which a terminal showing
// the JSON raw would obey as it obeys 0x9B. Windows-1251 has no character for 0x98 and
// reads as U+0098; its other bytes of 0x80-0x9F are characters and stay as they are. A
// path whose bytes are no UTF-8 reads with U+FFFD in their place, and its bytes come in
// "path_bytes" (or "file_bytes" for a problem), so that a script can find the file.
TEST(LmcheckReport, EscapesEveryControlInJsonAndGivesTheBytesOfPathsThatAreNoUtf8) {
  const std::vector<JsonTextCase> cameras = {
      {"a\x98"
       "b",
       "\"a\\u0098b\""},
      {"del\x7F", "\"del\\u007f\""},
      {"esc\x1B[2J", "\"esc\\u001b[2J\""},
      {"\xC2\xF5\xEE\xE4\x85\x96", "\"\xD0\x92\xD1\x85\xD0\xBE\xD0\xB4\xE2\x80\xA6\xE2\x80\x93\""},
  };
  const std::vector<JsonTextCase> pages = {
      {"c1\xC2\x9B"
       "2J.htm",
       "/c1\\u009b2J.htm\""},
      {"next\xC2\x85line.htm", "/next\\u0085line.htm\""},
      {"nbsp\xC2\xA0.htm", "/nbsp\xC2\xA0.htm\""},
      {"stray\xFF.htm", "/stray\xEF\xBF\xBD.htm\""},
  };
  Site site;
  std::string ini = "[127.0.0.1]\r\n";
  for (size_t n = 0; n < cameras.size(); ++n) {
    ini += "sender" + std::to_string(n) + "=" + cameras[n].bytes + "\r\n";
  }
  // stream.ini in a folder whose name is no UTF-8 either.
  const std::string iniFolder = site.path().string() + "/ini\xFE";
  WriteFile(iniFolder + "/ini/stream.ini", ini);
  // Each page has a problem, which names its file.
  const std::string page = Ansi(Page(Applet(u"Gone", u"192.0.2.7", u"Вход", u"false")));
  for (const JsonTextCase& pageCase : pages) site.WritePage(pageCase.bytes, page);

  const LmcheckRun run =
      RunLmcheck(site, {"--json", "--web-root", site.WebRoot(), "--ini-dir", iniFolder});

  EXPECT_EQ(run.exitCode, 1) << run.errors;
  for (const JsonTextCase& textCase : cameras) {
    EXPECT_NE(run.output.find(textCase.written), std::string::npos) << textCase.written << "\n"
                                                                    << run.output;
  }
  for (const JsonTextCase& textCase : pages) {
    EXPECT_NE(run.output.find("\"path\": \"" + site.WebRoot() + textCase.written),
              std::string::npos)
        << textCase.written << "\n"
        << run.output;
  }
  // No control character is left raw anywhere: no DEL, and no C1 as UTF-8 (0xC2 0x80-0x9F).
  for (size_t at = 0; at < run.output.size(); ++at) {
    const unsigned char byte = static_cast<unsigned char>(run.output[at]);
    const bool c1 = byte == 0xC2 && at + 1 < run.output.size() &&
                    static_cast<unsigned char>(run.output[at + 1]) <= 0x9F;
    EXPECT_FALSE(byte == 0x7F || (byte < 0x20 && byte != '\n') || c1) << "at " << at << "\n"
                                                                      << run.output;
  }

  // The bytes come back exactly: the paths that are no UTF-8, and only those, carry them.
  const Json report = ParsedOutput(run);
  EXPECT_EQ(BytesOfHex(report["ini"].value("path_bytes", "")), iniFolder + "/ini/stream.ini");
  ASSERT_EQ(report["pages"].size(), pages.size()) << report.dump(2);
  for (const Json& shown : report["pages"]) {
    const std::string path = shown["path"];
    const bool utf8 = path.find("\xEF\xBF\xBD") == std::string::npos;
    EXPECT_EQ(shown.contains("path_bytes"), !utf8) << shown.dump();
    if (utf8) {
      EXPECT_TRUE(fs::exists(path)) << path;
    } else {
      EXPECT_EQ(BytesOfHex(shown.value("path_bytes", "")), site.WebRoot() + "/stray\xFF.htm");
    }
  }
  std::vector<std::string> problemBytes;
  for (const Json& problem : report["problems"]) {
    if (problem.contains("file_bytes")) problemBytes.push_back(BytesOfHex(problem["file_bytes"]));
  }
  EXPECT_EQ(problemBytes, (std::vector<std::string>{site.WebRoot() + "/stray\xFF.htm"}));
}

// An entry named like a page that is no regular file: made in the web root as `name`.
struct IrregularCase {
  std::string name;
  std::function<void(const fs::path& entry)> make;
  std::string kind;  // as the message tells it
};

// The web server cannot serve such an entry (a FIFO would even hold its worker), and the
// configurator does not list it: each is a page-unreadable problem in the page order,
// beside the regular pages, which are read as ever.
TEST(LmcheckReport, ReportsEntriesNamedLikePagesThatAreNoRegularFiles) {
  const std::vector<IrregularCase> cases = {
      {"b-fifo.htm", [](const fs::path& entry) { ::mkfifo(entry.c_str(), 0644); }, "a FIFO"},
      {"c-loop.htm", [](const fs::path& entry) { fs::create_symlink(entry.filename(), entry); },
       "a symbolic link that loops"},
      {"d-device.html", [](const fs::path& entry) { fs::create_symlink("/dev/null", entry); },
       "a device"},
      {"e-broken.htm", [](const fs::path& entry) { fs::create_symlink("nowhere.htm", entry); },
       "a symbolic link to nothing"},
      {"F-folder.HTM", [](const fs::path& entry) { fs::create_directory(entry); }, "a folder"},
  };
  Site site;
  site.WriteIni(Ansi(kCleanIni));
  const std::string page = Ansi(Page(Applet(u"Yard", u"127.0.0.1", u"Двор", u"false")));
  site.WritePage("a.htm", page);
  site.WritePage("g.htm", page);
  for (const IrregularCase& irregular : cases) irregular.make(site.path() / "www" / irregular.name);

  const LmcheckRun run = RunLmcheck(site, {"--json"});

  EXPECT_EQ(run.exitCode, 1) << run.errors;
  const Json report = ParsedOutput(run);
  Json expected = Json::array();
  for (const IrregularCase& irregular : cases) {
    expected.push_back({{"kind", "page-unreadable"},
                        {"file", site.WebRoot() + "/" + irregular.name},
                        {"message", "is " + irregular.kind +
                                        ", no regular file: the configurator does not list it, "
                                        "and the web server cannot serve it"}});
  }
  EXPECT_EQ(report["problems"], expected) << report["problems"].dump(2);
  ASSERT_EQ(report["pages"].size(), 2u);
  EXPECT_EQ(report["pages"][1]["path"], site.WebRoot() + "/g.htm");
  EXPECT_EQ(report["pages"][1]["applets"][0]["binding"], "bound");
}

// --- Large and damaged files ---------------------------------------------------

// AddressSanitizer reserves far more address space than any limit below.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCanLimitAddressSpace = false;
#else
constexpr bool kCanLimitAddressSpace = true;
#endif

constexpr size_t kStreamIniLimit = 64 << 20;  // the CGI programs' limit
constexpr size_t kPageLimit = 16 << 20;       // the configurator's

// `count` sections "[10.a.b.c]", each with a Login and the camera "cam<n>".
std::string ManySections(size_t count) {
  std::string text;
  for (size_t n = 0; n < count; ++n) {
    text += "[10." + std::to_string(n >> 16) + "." + std::to_string((n >> 8) & 255) + "." +
            std::to_string(n & 255) + "]\r\nLogin=guest\r\nsender0=cam" + std::to_string(n) +
            "\r\n";
  }
  return text;
}

struct LargeSiteCase {
  std::string name;
  std::function<std::string()> ini;
  std::function<std::string()> page;  // a page a.htm when set
  int expectedStatus;
  // Checks the report (parsed JSON) of a run that printed one.
  std::function<void(const Json& report, const Site& site)> check;
  std::optional<std::uint64_t> addressSpaceLimit = std::nullopt;
  std::string expectedError = "";
};

void PrintTo(const LargeSiteCase& largeCase, std::ostream* output) { *output << largeCase.name; }

class LmcheckLargeSite : public testing::TestWithParam<LargeSiteCase> {};

// Files are made at run time in the site's temporary folder. The answers count here;
// the time and memory of such files are bench/hostile_bench's.
TEST_P(LmcheckLargeSite, AnswersInFullOrExitsWithTwo) {
  const LargeSiteCase& largeCase = GetParam();
  if (largeCase.addressSpaceLimit && !kCanLimitAddressSpace) GTEST_SKIP();
  Site site;
  site.WriteIni(largeCase.ini());
  if (largeCase.page) site.WritePage("a.htm", largeCase.page());

  ChildRun run;
  run.arguments = {LMCHECK_PATH,   "--json",    "--web-root",
                   site.WebRoot(), "--ini-dir", site.IniFolder()};
  run.timeout = 120s;
  run.addressSpaceLimit = largeCase.addressSpaceLimit;
  run.standardError = site.path() / "errors.txt";
  const ChildResult result = RunChild(run);
  const std::string errors = ReadFile(site.path() / "errors.txt");

  ASSERT_EQ(result.exitCode, largeCase.expectedStatus) << errors;
  EXPECT_TRUE(errors.starts_with(largeCase.expectedError)) << errors;
  // A site that cannot be audited gets no report: nothing of it is a finding.
  if (largeCase.expectedStatus == 2) {
    EXPECT_EQ(result.standardOutput, "");
  }
  if (!largeCase.check) return;
  const Json report = ParsedOutput({result.exitCode, result.standardOutput, errors});
  largeCase.check(report, site);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LmcheckLargeSite,
    testing::Values(
        // One byte past the limit is refused with the limit named; at the limit it is read.
        LargeSiteCase{
            "OneBytePastTheLimit",
            [] { return "[s]\r\nsender0=c\r\n" + std::string(kStreamIniLimit - 15, ' '); }, nullptr,
            1,
            [](const Json& report, const Site& site) {
              EXPECT_EQ(report["ini"]["servers"], Json::array());
              EXPECT_EQ(report["problems"],
                        Json::parse(R"([{"kind": "ini-unreadable", "file": ")" + site.IniFolder() +
                                    R"(/ini/stream.ini", )" +
                                    R"("message": "larger than 64 MiB, the most the )"
                                    R"(CGI programs read: the CGI programs see no )"
                                    R"(servers"}])"));
            }},
        LargeSiteCase{
            "AtTheLimit",
            [] { return "[s]\r\nsender0=c\r\n" + std::string(kStreamIniLimit - 16, ' '); }, nullptr,
            0,
            [](const Json& report, const Site&) {
              EXPECT_EQ(report["ini"]["servers"], Json::parse(R"([{"address": "s", "login": false,
                                                   "cameras": ["c"]}])"));
            }},
        // A header repeated: one server, and the repetitions reported as far as useful.
        LargeSiteCase{"OneHeaderRepeated",
                      [] {
                        std::string text = "[192.168.100.100]\r\nLogin=guest\r\nsender0=cam\r\n";
                        for (int n = 0; n < 100000; ++n) text += "[192.168.100.100]\r\n";
                        return text;
                      },
                      nullptr, 1,
                      [](const Json& report, const Site&) {
                        EXPECT_EQ(report["ini"]["servers"],
                                  Json::parse(R"([{"address": "192.168.100.100", "login": true,
                                                   "cameras": ["cam"]}])"));
                        const Json& problems = report["problems"];
                        ASSERT_EQ(problems.size(), 1001u);
                        for (const Json& problem : problems) {
                          EXPECT_EQ(problem["kind"], "sections-merge");
                        }
                        EXPECT_TRUE(problems[999]["message"].get<std::string>().starts_with(
                            "line 1003: section [192.168.100.100] and section "
                            "[192.168.100.100] of line 1 are one"));
                        EXPECT_EQ(problems[1000]["message"],
                                  "99000 more sections-merge problems like the ones above, not "
                                  "listed");
                      }},
        // Many sections, each its own server with its own camera, and a page with an
        // applet on every one of them.
        LargeSiteCase{
            "ManySectionsAndAppletsOnEach", [] { return ManySections(20000); },
            [] {
              std::u16string applets;
              for (size_t n = 0; n < 20000; ++n) {
                const std::u16string number = platform::Windows1251ToUtf16(std::to_string(n));
                const std::u16string address = platform::Windows1251ToUtf16(
                    "10." + std::to_string(n >> 16) + "." + std::to_string((n >> 8) & 255) + "." +
                    std::to_string(n & 255));
                // Every tenth one names the camera of the next server.
                const std::u16string camera =
                    u"cam" +
                    (n % 10 == 9 ? platform::Windows1251ToUtf16(std::to_string(n + 1)) : number);
                applets += Applet(u"A" + number, address, camera, u"true");
              }
              return Ansi(Page(applets));
            },
            1,
            [](const Json& report, const Site&) {
              const Json& servers = report["ini"]["servers"];
              ASSERT_EQ(servers.size(), 20000u);
              EXPECT_EQ(servers[19999], Json::parse(R"({"address": "10.0.78.31", "login": true,
                                                  "cameras": ["cam19999"]})"));
              const Json& applets = report["pages"][0]["applets"];
              ASSERT_EQ(applets.size(), 20000u);
              size_t bound = 0;
              for (const Json& applet : applets) bound += applet["binding"] == "bound";
              EXPECT_EQ(bound, 18000u);
              EXPECT_EQ(applets[9]["binding"], "unknown-camera");
              EXPECT_EQ(report["problems"].size(), 2000u);
            }},
        // A page past the configurator's limit is refused with the limit named.
        LargeSiteCase{"PagePastItsLimit", [] { return Ansi(kCleanIni); },
                      [] {
                        return Ansi(Page(Applet(u"Yard", u"127.0.0.1", u"Двор", u"false"))) +
                               std::string(kPageLimit, ' ');
                      },
                      1,
                      [](const Json& report, const Site& site) {
                        EXPECT_EQ(report["pages"], Json::array());
                        EXPECT_EQ(report["problems"],
                                  Json::parse(R"([{"kind": "page-unreadable", "file": ")" +
                                              site.WebRoot() + R"(/a.htm", )" +
                                              R"("message": "larger than 16 MiB, the most the )"
                                              R"(configurator reads: the configurator shows it )"
                                              R"(without applets"}])"));
                      }},
        // Memory runs out: lmcheck says so and exits with 2, it does not abort.
        LargeSiteCase{"OutOfMemory", [] { return ManySections(1000000); }, nullptr, 2, nullptr,
                      std::uint64_t{128} << 20, "lmcheck: out of memory"},
        // No memory to read the file into: the same, not a finding that the site's file is
        // unreadable.
        LargeSiteCase{"StreamIniLargerThanTheMemory",
                      [] { return "[s]\r\nsender0=c\r\n" + std::string(48 << 20, ' '); }, nullptr,
                      2, nullptr, std::uint64_t{32} << 20, "lmcheck: out of memory"},
        LargeSiteCase{"PageLargerThanTheMemory", [] { return Ansi(kCleanIni); },
                      [] {
                        return Ansi(Page(Applet(u"Yard", u"127.0.0.1", u"Двор", u"false"))) +
                               std::string(kPageLimit - (1 << 20), ' ');
                      },
                      2, nullptr, std::uint64_t{20} << 20, "lmcheck: out of memory"}),
    [](const testing::TestParamInfo<LargeSiteCase>& info) { return info.param.name; });

struct StatusCase {
  std::string name;
  std::vector<std::string> arguments;
  bool withSettings;
  int expectedStatus;
  std::string expectedError;  // the start of standard error
};

void PrintTo(const StatusCase& statusCase, std::ostream* output) { *output << statusCase.name; }

class LmcheckStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(LmcheckStatus, ExitsWithTheStatusOfItsCase) {
  const StatusCase& statusCase = GetParam();
  Site site;
  site.WriteIni(Ansi(kCleanIni));
  if (!statusCase.withSettings) fs::remove(site.path() / "xdg" / "Lumetra.conf");
  std::vector<std::string> arguments;
  for (const std::string& argument : statusCase.arguments) {
    arguments.push_back(WithSite(argument, site.path().string()));
  }

  const LmcheckRun run = RunLmcheck(site, arguments);

  EXPECT_EQ(run.exitCode, statusCase.expectedStatus) << run.output << run.errors;
  EXPECT_TRUE(run.errors.starts_with(WithSite(statusCase.expectedError, site.path().string())))
      << run.errors;
}

const std::string kUsage =
    "usage: lmcheck [--web-root DIR] [--ini-dir DIR] [--online] [--json] [--help]\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, LmcheckStatus,
    testing::Values(
        StatusCase{"Help", {"--json", "--help"}, true, 0, ""},
        StatusCase{"UnknownOption",
                   {"--verbose"},
                   true,
                   2,
                   "lmcheck: unknown option --verbose\n" + kUsage},
        StatusCase{"Argument", {"www"}, true, 2, "lmcheck: unexpected argument www\n" + kUsage},
        StatusCase{"OptionWithoutItsFolder",
                   {"--web-root"},
                   true,
                   2,
                   "lmcheck: --web-root needs a folder\n" + kUsage},
        StatusCase{"NoSettings", {}, false, 2, "lmcheck: no web root: "},
        StatusCase{"NoSettingsButBothFolders",
                   {"--web-root=@SITE@/www", "--ini-dir=@SITE@/cgi-bin"},
                   false,
                   0,
                   ""},
        StatusCase{"NoSettingsForTheConfigurationFolder",
                   {"--web-root", "@SITE@/www"},
                   false,
                   2,
                   "lmcheck: no configuration folder: "},
        StatusCase{"WebRootMissing",
                   {"--web-root", "@SITE@/gone"},
                   true,
                   2,
                   "lmcheck: the web root @SITE@/gone is no folder\n"},
        // Names from the command line reach the terminal escaped, as in the report.
        StatusCase{"WebRootNamedWithControls",
                   {"--web-root", "@SITE@/gone\x1b[2J\xC2\x9B\xFF"},
                   true,
                   2,
                   "lmcheck: the web root @SITE@/gone\\x1B[2J\\x9B\\xFF is no folder\n"},
        StatusCase{"UnknownOptionWithControls",
                   {"--\x1b]0;title\x07"},
                   true,
                   2,
                   "lmcheck: unknown option --\\x1B]0;title\\x07\n" + kUsage}),
    [](const testing::TestParamInfo<StatusCase>& info) { return info.param.name; });

// A settings file that is there but cannot be read may hold the folders: lmcheck says
// why it could not read it, and neither guesses nor waits for a FIFO's writer.
TEST(LmcheckSettings, NamesWhyTheSettingsFileCannotBeRead) {
  Site site;
  site.WriteIni(Ansi(kCleanIni));
  const fs::path settings = site.path() / "xdg" / "Lumetra.conf";
  fs::remove(settings);
  ASSERT_EQ(::mkfifo(settings.c_str(), 0644), 0);

  const LmcheckRun run = RunLmcheck(site, {"--web-root", site.WebRoot()});

  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_EQ(run.errors, "lmcheck: no configuration folder: " + settings.string() +
                            " cannot be read: not a regular file; give --ini-dir DIR\n");
}

TEST(LmcheckHelp, NamesEveryOptionAndProblemKind) {
  Site site;
  const LmcheckRun run = RunLmcheck(site, {"--help"});

  for (const char* word :
       {"--web-root", "--ini-dir", "--online", "--json", "--help", "Lumetra.conf", "ini-unreadable",
        "sections-merge", "camera-repeated", "key-repeated", "key-dropped", "camera-empty",
        "page-unreadable", "unknown-server", "unknown-camera", "anonymous-without-login",
        "login-refused", "server-unreachable", "Exit status"}) {
    EXPECT_NE(run.output.find(word), std::string::npos) << word;
  }
}

// --- The servers asked with the gateway's session ------------------------------

// Five servers at once: one accepts the anonymous login, one refuses it, one closes the
// connection after the login lines, one resets it right after accepting it and at one
// nothing listens. A server without a login is not asked.
TEST(LmcheckOnline, AsksEveryServerWithALoginAndStopsAfterTheReply) {
  VideoServer accepting({"--connections", "1"});
  VideoServer refusing({"--reply", "access denied", "--connections", "1"});
  VideoServer closing({"--mode", "close-after-login", "--connections", "1"});
  VideoServer resetting({"--mode", "reset-at-once", "--connections", "1"});
  const std::string silentName = "127.0.0.1:" + std::to_string(FindFreePort());
  auto section = [](const std::string& name, std::u16string_view login) {
    return Ansi(u"[" + platform::Windows1251ToUtf16(name) + u"]\r\nLogin=" + std::u16string(login) +
                u"\r\nPassword=secret\r\nsender0=Вход\r\n");
  };
  Site site;
  site.WriteIni(section(accepting.serverName(), u"guest") +
                section(refusing.serverName(), u"guest") + section(closing.serverName(), u"guest") +
                section(resetting.serverName(), u"guest") + section(silentName, u"guest") +
                section("192.0.2.1", u""));

  const LmcheckRun run = RunLmcheck(site, {"--online", "--json"});

  EXPECT_EQ(run.exitCode, 1) << run.errors;
  const Json report = ParsedOutput(run);
  const std::string noReply =
      "connected, but the server closed the connection without a reply line";
  const std::string resetBeforeReply =
      "connected, but the server reset the connection without a reply line";
  const std::string noConnection =
      "no connection: the address is malformed or unknown, or nothing accepts a connection there";
  EXPECT_EQ(report["online"],
            Json::parse(R"([
    {"server": ")" + accepting.serverName() +
                        R"(", "result": "accepted", "detail": "206"},
    {"server": ")" + refusing.serverName() +
                        R"(", "result": "refused", "detail": "access denied"},
    {"server": ")" + closing.serverName() +
                        R"(", "result": "unreachable", "detail": ")" + noReply + R"("},
    {"server": ")" + resetting.serverName() +
                        R"(", "result": "unreachable", "detail": ")" + resetBeforeReply + R"("},
    {"server": ")" + silentName +
                        R"(", "result": "unreachable", "detail": ")" + noConnection + R"("}])"))
      << report.dump(2);
  std::vector<std::string> kinds;
  for (const Json& problem : report["problems"]) kinds.push_back(problem["kind"]);
  EXPECT_EQ(kinds, (std::vector<std::string>{"login-refused", "server-unreachable",
                                             "server-unreachable", "server-unreachable"}));
  EXPECT_EQ(report["problems"][0]["message"],
            "server " + refusing.serverName() +
                " refused the anonymous login \"guest\" for camera \"Вход\", replying \"access "
                "denied\"");

  // The opening exchange of seekgate and nothing after it: the tagged first line, the
  // login and the password, each ended by NUL; no descriptor, no command.
  ASSERT_EQ(accepting.WaitForExit(10s), 0);
  EXPECT_EQ(accepting.RecordedBytes(), std::string("c@*17*@ommandarchstream ") + Ansi(u"Вход") +
                                           '\0' + "guest" + '\0' + "secret" + '\0');
}

// A thread that cannot be started (here: no address space for its stack) leaves the
// sessions to the threads that did start, or to lmcheck's own: every server is still
// asked, and nothing aborts.
TEST(LmcheckOnline, AsksEveryServerWhenThreadsCannotStart) {
  if (!kCanLimitAddressSpace) GTEST_SKIP();
  std::vector<std::unique_ptr<VideoServer>> servers;
  std::string ini;
  for (int n = 0; n < 8; ++n) {
    servers.push_back(
        std::make_unique<VideoServer>(std::vector<std::string>{"--connections", "1"}));
    ini += "[" + servers.back()->serverName() + "]\r\nLogin=guest\r\nsender0=cam\r\n";
  }
  Site site;
  site.WriteIni(ini);

  ChildRun run;
  run.arguments = {LMCHECK_PATH,   "--online",  "--json",        "--web-root",
                   site.WebRoot(), "--ini-dir", site.IniFolder()};
  run.timeout = 60s;
  // Room for the program and a thread or so, where eight sessions at once want eight
  // stacks of 8 MiB.
  run.addressSpaceLimit = std::uint64_t{16} << 20;
  run.standardError = site.path() / "errors.txt";
  const ChildResult result = RunChild(run);
  const std::string errors = ReadFile(site.path() / "errors.txt");

  ASSERT_EQ(result.exitCode, 0) << errors;
  EXPECT_EQ(errors, "");
  const Json report = ParsedOutput({result.exitCode, result.standardOutput, errors});
  ASSERT_EQ(report["online"].size(), servers.size()) << report.dump(2);
  for (size_t n = 0; n < servers.size(); ++n) {
    EXPECT_EQ(report["online"][n]["server"], servers[n]->serverName());
    EXPECT_EQ(report["online"][n]["result"], "accepted") << report["online"][n].dump();
  }
}

// Without --online no server is asked and the report has no "online".
TEST(LmcheckOnline, AsksNoServerUnlessTold) {
  VideoServer accepting({"--connections", "1", "--idle-seconds", "2"});
  Site site;
  site.WriteIni(Ansi(u"[" + platform::Windows1251ToUtf16(accepting.serverName()) +
                     u"]\r\nLogin=guest\r\nPassword=secret\r\nsender0=Вход\r\n"));

  const LmcheckRun run = RunLmcheck(site, {"--json"});

  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(ParsedOutput(run).contains("online"));
  // No client within its idle limit: vipsim ends with 1.
  EXPECT_EQ(accepting.WaitForExit(10s), 1);
  EXPECT_EQ(accepting.RecordedBytes(), "");
}

}  // namespace
}  // namespace e2e::lmcheck
