#include "lmcheck/logincheck.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "support/hangingresolver.h"

namespace {

using namespace std::chrono_literals;

// Each server is asked within the gateway's bounds, the name lookup included: with a
// resolver that never answers, every server named so comes out unreachable once its
// lookup's wait ends, the lookups left behind, and no server holds up the others.
TEST(LoginCheckTest, AServerNameNotLookedUpInTimeIsUnreachable) {
  testsupport::HangingResolver resolver;
  SessionSetting setting;
  setting.limits.lookupWait = 1s;
  setting.lookup = resolver.Lookup();
  const std::vector<LoginAttempt> attempts = {
      {"first-server:31000", "Gate", "guest", "secret"},
      {"second-server", "Yard", "guest", "secret"},
  };

  const std::vector<OnlineEntry> entries = TryLogins(attempts, setting);

  ASSERT_EQ(entries.size(), attempts.size());
  EXPECT_EQ(entries[0].server, "first-server:31000");
  EXPECT_EQ(entries[1].server, "second-server");
  for (const OnlineEntry& entry : entries) {
    EXPECT_EQ(entry.result, LoginResult::kUnreachable) << entry.server;
  }
  EXPECT_EQ(resolver.Began(), 2);
  EXPECT_EQ(resolver.Returned(), 0) << "a lookup was waited for, not abandoned";
}

}  // namespace
