// senderlist behind a real lighttpd, called with curl: the answer must reach
// the client byte for byte, with the content type the viewer expects.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "files.h"
#include "senderlistsample.h"
#include "support/temporaryfolder.h"
#include "webserver.h"

namespace e2e::senderlist {
namespace {

struct ListCase {
  std::string name;
  // Nothing: no stream.ini in cgi-bin/ini.
  std::optional<std::string> streamIni;
  // Everything after "/cgi-bin/senderlist".
  std::string request;
  std::string expectedBody;
};

void PrintTo(const ListCase& listCase, std::ostream* output) { *output << listCase.name; }

class SenderListOverHttp : public testing::TestWithParam<ListCase> {};

TEST_P(SenderListOverHttp, AnswersWithTheExpectedBody) {
  const ListCase& listCase = GetParam();
  WebServer server({.cgiPrograms = {SENDERLIST_PATH}, .streamIni = listCase.streamIni});

  const HttpResponse response = HttpGet(server.url("/cgi-bin/senderlist" + listCase.request));

  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.header("Content-Type"), "video/kavex");
  EXPECT_EQ(response.header("Cache-Control"), "no-cache");
  EXPECT_EQ(response.body, listCase.expectedBody) << "server log:\n" << server.ServerLog();
}

const std::string keyNamesStreamIni =
    "[cameras]\r\n"
    "sender=at start, alone\r\n"
    "sender7=at start\r\n"
    "mysender2=in the middle\r\n"
    "backsender=at the end\r\n"
    "Sender1=capital S\r\n"
    "SENDER=all capitals\r\n"
    "send=too short\r\n"
    "Login=guest\r\n";

const std::string sectionsStreamIni =
    "[192.0.2.1]\r\n"
    "sender0=first\r\n"
    "\r\n"
    "[192.0.2.2]\r\n"
    "Login=guest\r\n"
    "Password=secret\r\n"
    "\r\n"
    "[192.0.2.3]\r\n"
    "[192.0.2.4]\r\n"
    "sender0=\r\n"
    "sender1=after the empty one\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, SenderListOverHttp,
    testing::Values(
        ListCase{"NoQueryAtAll", typicalStreamIni, "", missingServerName},
        ListCase{"ServerNameEmpty", typicalStreamIni, "?server_name=", missingServerName},
        ListCase{"OnlyOtherParameters", typicalStreamIni, "?sender_name=x", missingServerName},
        ListCase{"ServerNameGiven", typicalStreamIni, "?server_name=x", typicalList},
        // The name does not narrow the list: every server is listed.
        ListCase{"ServerNameOfOneSection", typicalStreamIni, "?server_name=192.0.2.10",
                 typicalList},
        ListCase{"NoConfigurationFile", std::nullopt, "?server_name=x", endMarker},
        ListCase{"EmptyConfigurationFile", "", "?server_name=x", endMarker},
        ListCase{"Windows1251SectionAndCameraNames",
                 "[" + warehouse + "]\r\nsender0=" + entrance + " 2\r\n", "?server_name=x",
                 warehouse + "\n" + entrance + " 2\n" + endMarker},
        ListCase{"SenderAnywhereInTheKeyNameButCaseSensitive", keyNamesStreamIni, "?server_name=x",
                 "cameras\nat start, alone\n"
                 "cameras\nat start\n"
                 "cameras\nin the middle\n"
                 "cameras\nat the end\n" +
                     endMarker},
        // 192.0.2.2 has only credentials and 192.0.2.3 no keys at all: they
        // add no lines; an empty camera value still gives its two lines.
        ListCase{"SectionsWithoutCamerasAndAnEmptyCamera", sectionsStreamIni, "?server_name=x",
                 "192.0.2.1\nfirst\n"
                 "192.0.2.4\n\n"
                 "192.0.2.4\nafter the empty one\n" +
                     endMarker}),
    [](const testing::TestParamInfo<ListCase>& info) { return info.param.name; });

// Every request is a new process that reads the file anew, so a saved
// configuration shows at the next request, and a removed one as empty.
TEST(SenderListOverHttpRepeated, EveryRequestReadsTheCurrentFile) {
  WebServer server({.cgiPrograms = {SENDERLIST_PATH}, .streamIni = typicalStreamIni});
  const std::string url = server.url("/cgi-bin/senderlist?server_name=x");

  EXPECT_EQ(HttpGet(url).body, typicalList);

  server.WriteStreamIni("[192.0.2.99]\r\nsender0=" + parking + "\r\n");
  EXPECT_EQ(HttpGet(url).body, "192.0.2.99\n" + parking + "\n" + endMarker);

  server.RemoveStreamIni();
  EXPECT_EQ(HttpGet(url).body, endMarker);
}

// The web server may name the folder of ini/stream.ini in LUMETRA_CONFIG_DIR; set but
// empty, the folder is the current directory, as when it is not set at all.
TEST(SenderListOverHttpFolders, ReadsTheConfigurationFolderTheWebServerNames) {
  testsupport::TemporaryFolder configuration("kit-config-");
  WriteFile(configuration.path() / "ini" / "stream.ini", typicalStreamIni);
  const std::string besideTheProgram = "[192.0.2.99]\r\nsender0=" + parking + "\r\n";
  const std::string besideTheProgramList = "192.0.2.99\n" + parking + "\n" + endMarker;

  struct FolderCase {
    std::string value;
    std::string expectedBody;
  };
  for (const FolderCase& folderCase : {FolderCase{configuration.path().string(), typicalList},
                                       FolderCase{configuration.path().string() + "/", typicalList},
                                       FolderCase{"", besideTheProgramList}}) {
    WebServer server({.cgiPrograms = {SENDERLIST_PATH},
                      .streamIni = besideTheProgram,
                      .environment = {{"LUMETRA_CONFIG_DIR", folderCase.value}}});
    EXPECT_EQ(HttpGet(server.url("/cgi-bin/senderlist?server_name=x")).body,
              folderCase.expectedBody)
        << "LUMETRA_CONFIG_DIR=" << folderCase.value << "\nserver log:\n"
        << server.ServerLog();
  }
}

}  // namespace
}  // namespace e2e::senderlist
