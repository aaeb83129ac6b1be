// senderlist started directly, the way a web server starts a CGI program:
// QUERY_STRING in the environment, the program's folder as the current
// directory. The whole standard output is compared, header bytes included.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "cgirun.h"
#include "childprocess.h"
#include "files.h"
#include "senderlistsample.h"
#include "support/temporaryfolder.h"
#include "webserver.h"

namespace e2e::senderlist {
namespace {

// Runs senderlist in `folder`; no QUERY_STRING at all when `query` is empty.
ChildResult RunSenderList(const CgiFolder& folder, const std::optional<std::string>& query) {
  return RunChild(CgiRun(SENDERLIST_PATH, folder.path(), query));
}

struct QueryCase {
  std::string name;
  std::optional<std::string> query;
  std::string expectedBody;
};

void PrintTo(const QueryCase& queryCase, std::ostream* output) { *output << queryCase.name; }

class SenderListQuery : public testing::TestWithParam<QueryCase> {};

TEST_P(SenderListQuery, PrintsHeaderAndBodyAndExitsWithZero) {
  const QueryCase& queryCase = GetParam();
  CgiFolder folder(typicalStreamIni);

  const ChildResult result = RunSenderList(folder, queryCase.query);

  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, header + queryCase.expectedBody);
}

// server_name is looked up undecoded, by exact name, first occurrence
// winning; only an absent or empty value gives the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, SenderListQuery,
    testing::Values(
        QueryCase{"QueryStringUnset", std::nullopt, missingServerName},
        QueryCase{"QueryStringEmpty", "", missingServerName},
        QueryCase{"ServerNameEmpty", "server_name=", missingServerName},
        QueryCase{"ServerNameWithoutEqualsSign", "server_name", missingServerName},
        QueryCase{"ServerNameInCapitals", "Server_Name=x", missingServerName},
        QueryCase{"FirstServerNameEmpty", "server_name=&server_name=x", missingServerName},
        QueryCase{"ServerNameGiven", "server_name=x", typicalList},
        QueryCase{"ServerNameAfterOtherParameters", "a=1&server_name=192.0.2.10", typicalList},
        QueryCase{"FirstServerNameGiven", "server_name=x&server_name=", typicalList},
        QueryCase{"ServerNameIsAnEscapedZeroByte", "server_name=%00", typicalList}),
    [](const testing::TestParamInfo<QueryCase>& info) { return info.param.name; });

TEST(SenderListConfiguration, MissingFileGivesOnlyTheEndMarker) {
  CgiFolder folder(std::nullopt);

  const ChildResult result = RunSenderList(folder, "server_name=x");

  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, header + endMarker);
}

// Only a regular file of at most 64 MiB is read: anything else in the place of
// stream.ini lists as a missing file, at once.
TEST(SenderListConfiguration, WhatIsNoReadableFileListsAsMissing) {
  struct PlaceCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
  };
  const PlaceCase cases[] = {
      {"a FIFO",
       [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0); }},
      {"a folder",
       [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }},
      {"a link to an endless device",
       [](const std::filesystem::path& path) {
         std::filesystem::create_symlink("/dev/zero", path);
       }},
      {"a file larger than 64 MiB",
       [](const std::filesystem::path& path) {
         WriteFile(path, typicalStreamIni);
         std::filesystem::resize_file(path, (64u << 20) + 1);
       }},
  };
  for (const PlaceCase& placeCase : cases) {
    CgiFolder folder(std::nullopt);
    placeCase.make(folder.StreamIniPath());

    const ChildResult result = RunSenderList(folder, "server_name=x");

    EXPECT_EQ(result.standardOutput, header + endMarker) << placeCase.name;
  }
}

TEST(SenderListConfiguration, ValuesLoseSurroundingBlanksAndOnePairOfQuotes) {
  CgiFolder folder(
      "[192.0.2.5]\r\n"
      "sender0=   padded\t \r\n"
      "sender1=\"double quoted\"\r\n"
      "sender2='single quoted'\r\n"
      "sender3=\"\"twice quoted\"\"\r\n"
      "sender4=inner \"quotes\" stay\r\n");

  const ChildResult result = RunSenderList(folder, "server_name=x");

  EXPECT_EQ(result.standardOutput, header +
                                       "192.0.2.5\npadded\n"
                                       "192.0.2.5\ndouble quoted\n"
                                       "192.0.2.5\nsingle quoted\n"
                                       "192.0.2.5\n\"twice quoted\"\n"
                                       "192.0.2.5\ninner \"quotes\" stay\n" +
                                       endMarker);
}

TEST(SenderListConfiguration, FileWithBareLineFeedsReadsAlike) {
  std::string lineFeedsOnly;
  for (char character : typicalStreamIni) {
    if (character != '\r') {
      lineFeedsOnly += character;
    }
  }
  CgiFolder folder(lineFeedsOnly);

  EXPECT_EQ(RunSenderList(folder, "server_name=x").standardOutput, header + typicalList);
}

// Many servers with long camera names: far more than fixed read buffers of
// a few kilobytes would hold. Every server and camera must come out whole,
// or a client would offer an incomplete list.
TEST(SenderListConfiguration, LargeConfigurationIsListedWhole) {
  const std::string longName = std::string(5000, 'n') + entrance;
  std::string streamIni;
  std::string expectedList;
  for (int server = 0; server < 1500; ++server) {
    const std::string section = "camera-server-" + std::to_string(server) + ".example.net";
    streamIni += "[" + section + "]\r\nLogin=\r\nPassword=\r\n";
    for (int camera = 0; camera < 2; ++camera) {
      const std::string cameraName = std::to_string(camera) + "-" + section;
      streamIni += "sender" + std::to_string(camera) + "=" + cameraName + "\r\n";
      expectedList += section + "\n" + cameraName + "\n";
    }
  }
  streamIni += "[long]\r\nsender0=" + longName + "\r\n";
  expectedList += "long\n" + longName + "\n" + endMarker;
  CgiFolder folder(streamIni);

  const ChildResult result = RunSenderList(folder, "server_name=x");

  EXPECT_EQ(result.exitCode, 0);
  // Report where the output first differs instead of printing megabytes.
  const std::string expected = header + expectedList;
  const auto [outputAt, expectedAt] = std::mismatch(
      result.standardOutput.begin(), result.standardOutput.end(), expected.begin(), expected.end());
  EXPECT_TRUE(outputAt == result.standardOutput.end() && expectedAt == expected.end())
      << "output of " << result.standardOutput.size() << " bytes differs from the expected "
      << expected.size() << " bytes at byte " << (outputAt - result.standardOutput.begin());
}

}  // namespace
}  // namespace e2e::senderlist
