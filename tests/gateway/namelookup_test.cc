#include "gateway/namelookup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "gateway/archivenavigator.h"
#include "gateway/logger.h"
#include "gateway/navigationrequest.h"
#include "support/hangingresolver.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

platform::Ipv4Address Address(const char* text) { return *platform::DottedAddress(text); }

TEST(NameLookupTest, GivesTheAnswerThatCameInTime) {
  const NameLookup knows = [](const std::string& host) -> std::optional<platform::Ipv4Address> {
    if (host == "camera-server") return Address("192.0.2.7");
    return std::nullopt;
  };
  platform::Ipv4Address address{};
  ASSERT_EQ(LookUpUntil(knows, "camera-server", Clock::now() + 60s, &address),
            LookupResult::kFound);
  EXPECT_EQ(address.networkOrder, Address("192.0.2.7").networkOrder);
  EXPECT_EQ(LookUpUntil(knows, "elsewhere", Clock::now() + 60s, &address), LookupResult::kNotFound);
}

// A resolver that never answers is left behind when the wait ends. Its thread keeps
// the lookup, the name and the answer's place alive by itself: released only after
// the caller's copies are gone, it finishes without touching freed memory (which the
// sanitizer build would report).
TEST(NameLookupTest, AbandonsALookupThatDoesNotAnswerInTime) {
  testsupport::HangingResolver resolver;
  platform::Ipv4Address address = Address("192.0.2.9");
  {
    NameLookup lookup = resolver.Lookup();
    std::string host = "slow-server";
    EXPECT_EQ(LookUpUntil(lookup, host, Clock::now() + 1s, &address), LookupResult::kTimedOut);
  }
  EXPECT_EQ(resolver.Returned(), 0) << "the lookup was waited for, not abandoned";
  EXPECT_EQ(address.networkOrder, Address("192.0.2.9").networkOrder);
}

// A server name that is no dotted address is looked up within the session's waits:
// its own limit, or the session's deadline when that comes first. A lookup still
// running then is abandoned and the session did not connect.
TEST(NameLookupTest, SessionGivesUpALookupAtItsWaitOrDeadline) {
  const struct {
    const char* name;
    std::chrono::seconds lookupWait;
    std::chrono::seconds deadline;
  } cases[] = {
      {"the lookup's own wait", 1s, 3600s},
      {"the session's deadline", 3600s, 1s},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    testsupport::HangingResolver resolver;
    CLogger noLog{std::string()};
    const LogPaths noLogPaths;
    SessionLimits limits;
    limits.lookupWait = test.lookupWait;
    limits.deadline = Clock::now() + test.deadline;
    NavigationRequest request;
    request.server_name = "slow-server:31000";
    request.sender_name = "Gate";
    CArchiveNavigator navigator(noLog, noLogPaths, limits, resolver.Lookup());
    ASSERT_TRUE(navigator.Init(request));

    const Opening opening = navigator.OpenSession();

    EXPECT_EQ(opening.result, OpeningResult::kNotConnected);
    EXPECT_EQ(resolver.Began(), 1);
    EXPECT_EQ(resolver.Returned(), 0) << "the lookup was waited for, not abandoned";
  }
}

}  // namespace
