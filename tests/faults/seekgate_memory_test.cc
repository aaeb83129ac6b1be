// seekgate against video servers that misbehave, run directly as a CGI
// program with its address space capped: it still answers with its status
// line, ends within 25 seconds, and its memory stays small whatever the server
// announces or however slowly it talks.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cgirun.h"
#include "childprocess.h"
#include "files.h"
#include "videoserver.h"
#include "webserver.h"

namespace faults {
namespace {

using namespace std::chrono_literals;

// The most address space seekgate gets: far below the 2 GiB a reply frame may
// announce. AddressSanitizer reserves terabytes of address space for itself, so
// in a build with it only the resident memory is checked.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCapAddressSpace = false;
constexpr long kMostResidentKiB = 512 * 1024;
#else
constexpr bool kCapAddressSpace = true;
constexpr long kMostResidentKiB = 32 * 1024;
#endif
constexpr std::uint64_t kAddressSpaceCap = 64ull << 20;

// A whole request ends within this, whatever the server does: the run is
// stopped and the test fails past it.
constexpr auto kRequestBound = 25s;

struct MisbehaviourCase {
  std::string name;
  std::vector<std::string> simulator;
  std::string expectedBody;
};

void PrintTo(const MisbehaviourCase& faultCase, std::ostream* output) { *output << faultCase.name; }

class SeekgateMisbehavingServer : public testing::TestWithParam<MisbehaviourCase> {};

TEST_P(SeekgateMisbehavingServer, AnswersEndsAndKeepsMemorySmall) {
  const MisbehaviourCase& faultCase = GetParam();
  std::vector<std::string> options = faultCase.simulator;
  options.insert(options.end(), {"--connections", "1"});
  e2e::VideoServer video(options);
  const e2e::CgiFolder cgi("[" + video.serverName() +
                           "]\r\nLogin=guest\r\nPassword=guest\r\nsender0=Gate\r\n");

  e2e::ChildRun run =
      e2e::CgiRun(SEEKGATE_PATH, cgi.path(),
                  "server_name=" + video.serverName() +
                      "&sender_name=Gate&zorivex_l=b3BlcmF0b3IlMjAx&zorivex_pswd=cGElMjQlMjR3MHJk"
                      "&descriptor=1&command=5&nav_type=change_direction");
  run.timeout = kRequestBound;
  if (kCapAddressSpace) run.addressSpaceLimit = kAddressSpaceCap;
  run.peakMemory = e2e::PeakMemory::kMeasured;
  const e2e::ChildResult result = e2e::RunChild(run);

  EXPECT_EQ(result.exitCode, 0);
  const std::string& output = result.standardOutput;
  const size_t bodyStart = output.find("\n\n");
  ASSERT_NE(bodyStart, std::string::npos) << output;
  EXPECT_EQ(output.substr(bodyStart + 2), faultCase.expectedBody);
  EXPECT_LT(result.peakResidentKiB, kMostResidentKiB);
  EXPECT_EQ(video.WaitForExit(30s), 0) << "seekgate did not close the connection";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeekgateMisbehavingServer,
    testing::Values(
        MisbehaviourCase{"AcceptsAndStaysSilent", {"--mode", "silent"}, "202\n"},
        MisbehaviourCase{
            "ReplyLineWithoutEnd", {"--mode", "no-line-end", "--reply", "busy"}, "202\n"},
        MisbehaviourCase{"ClosesAfterTheLoginLines", {"--mode", "close-after-login"}, "202\n"},
        MisbehaviourCase{"FrameHeaderAnnouncing2GiB", {"--mode", "huge-frame"}, "200\n"},
        MisbehaviourCase{"DribblesAByteEveryFewSeconds",
                         {"--mode", "dribble", "--dribble-seconds", "3"},
                         "200\n"},
        // Each byte comes within the wait for it, but the whole line would take 36 s:
        // the part that came by the request's end is the reply.
        MisbehaviourCase{
            "TricklesTheReplyLine", {"--mode", "dribble", "--dribble-seconds", "9"}, "202\n"},
        // After "200" the frame would take 72 s; the request ends with nothing more.
        MisbehaviourCase{"TricklesTheReplyFrame",
                         {"--mode", "dribble-frame", "--dribble-seconds", "9"},
                         "200\n"}),
    [](const testing::TestParamInfo<MisbehaviourCase>& info) { return info.param.name; });

}  // namespace
}  // namespace faults
