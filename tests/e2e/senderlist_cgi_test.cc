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
#include <vector>

#include "cgirun.h"
#include "childprocess.h"
#include "files.h"
#include "senderlistcases.h"
#include "senderlistsample.h"
#include "support/temporaryfolder.h"
#include "webserver.h"

namespace e2e::senderlist {
namespace {

// Runs senderlist in `folder`; no QUERY_STRING at all when `query` is empty.
ChildResult RunSenderList(const CgiFolder& folder, const std::optional<std::string>& query) {
  return RunChild(CgiRun(SENDERLIST_PATH, folder.path(), query));
}

class SenderListQuery : public testing::TestWithParam<QueryCase> {};

TEST_P(SenderListQuery, PrintsHeaderAndBodyAndExitsWithZero) {
  const QueryCase& queryCase = GetParam();
  CgiFolder folder(typicalStreamIni);

  const ChildResult result = RunSenderList(folder, queryCase.query);

  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, header + queryCase.expectedBody);
}

INSTANTIATE_TEST_SUITE_P(Cases, SenderListQuery, testing::ValuesIn(kQueryCases),
                         [](const testing::TestParamInfo<QueryCase>& info) {
                           return info.param.name;
                         });

TEST(SenderListConfiguration, MissingFileGivesOnlyTheEndMarker) {
  CgiFolder folder(kMissingFile.streamIni);

  const ChildResult result = RunSenderList(folder, configurationQuery);

  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, header + kMissingFile.expectedBody);
}

// Only a regular file of at most 64 MiB is read: anything else in the place of
// stream.ini lists as a missing file, at once.
TEST(SenderListConfiguration, WhatIsNoReadableFileListsAsMissing) {
  std::vector<PlaceCase> cases = {
      {"a FIFO",
       [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0); }},
      {"a link to an endless device",
       [](const std::filesystem::path& path) {
         std::filesystem::create_symlink("/dev/zero", path);
       }},
  };
  cases.insert(cases.end(), kPlaceCases.begin(), kPlaceCases.end());
  for (const PlaceCase& placeCase : cases) {
    CgiFolder folder(std::nullopt);
    placeCase.make(folder.StreamIniPath());

    const ChildResult result = RunSenderList(folder, configurationQuery);

    EXPECT_EQ(result.standardOutput, header + endMarker) << placeCase.name;
  }
}

TEST(SenderListConfiguration, ValuesLoseSurroundingBlanksAndOnePairOfQuotes) {
  CgiFolder folder(kQuotedValues.streamIni);

  const ChildResult result = RunSenderList(folder, configurationQuery);

  EXPECT_EQ(result.standardOutput, header + kQuotedValues.expectedBody);
}

TEST(SenderListConfiguration, FileWithBareLineFeedsReadsAlike) {
  CgiFolder folder(kBareLineFeeds.streamIni);

  EXPECT_EQ(RunSenderList(folder, configurationQuery).standardOutput,
            header + kBareLineFeeds.expectedBody);
}

TEST(SenderListConfiguration, LargeConfigurationIsListedWhole) {
  CgiFolder folder(kLargeConfiguration.streamIni);

  const ChildResult result = RunSenderList(folder, configurationQuery);

  EXPECT_EQ(result.exitCode, 0);
  // Report where the output first differs instead of printing megabytes.
  const std::string expected = header + kLargeConfiguration.expectedBody;
  const auto [outputAt, expectedAt] = std::mismatch(
      result.standardOutput.begin(), result.standardOutput.end(), expected.begin(), expected.end());
  EXPECT_TRUE(outputAt == result.standardOutput.end() && expectedAt == expected.end())
      << "output of " << result.standardOutput.size() << " bytes differs from the expected "
      << expected.size() << " bytes at byte " << (outputAt - result.standardOutput.begin());
}

}  // namespace
}  // namespace e2e::senderlist
