#include "site/binding.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Two servers of one address (as a list made by hand may hold), letter case that differs,
// a camera under one server only, and an empty camera name.
const std::vector<TConfServer> kServers = {
    {"127.0.0.1", "guest", "secret", {"Entrance", "Yard"}},
    {"192.0.2.10", "", "", {"Gate", ""}},
    {"127.0.0.1", "", "", {"Store"}},
    {"Store", "web", "", {}},
};

struct BindingCase {
  std::string name;
  std::string server;
  std::string sender;
  Binding expected;
};

void PrintTo(const BindingCase& bindingCase, std::ostream* output) { *output << bindingCase.name; }

class BindingIndexTest : public testing::TestWithParam<BindingCase> {};

// The index answers as BindingOf does, for every kind of binding.
TEST_P(BindingIndexTest, AnswersAsBindingOf) {
  const BindingCase& bindingCase = GetParam();
  TNodeApplet applet;
  applet.Server = bindingCase.server;
  applet.Sender = bindingCase.sender;

  EXPECT_EQ(BindingOf(applet, kServers), bindingCase.expected);
  EXPECT_EQ(BindingIndex(kServers).Of(applet), bindingCase.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BindingIndexTest,
    testing::Values(
        BindingCase{"Bound", "127.0.0.1", "Yard", Binding::kBound},
        BindingCase{"BoundUnderTheSecondServerOfTheAddress", "127.0.0.1", "Store", Binding::kBound},
        BindingCase{"CameraOfAnotherServer", "127.0.0.1", "Gate", Binding::kUnknownCamera},
        BindingCase{"CameraInOtherLetterCase", "127.0.0.1", "yard", Binding::kUnknownCamera},
        BindingCase{"EmptyCameraOfTheServer", "192.0.2.10", "", Binding::kBound},
        BindingCase{"NoCamera", "127.0.0.1", "", Binding::kUnknownCamera},
        BindingCase{"ServerInOtherLetterCase", "store", "", Binding::kUnknownServer},
        BindingCase{"UnknownServer", "192.0.2.99", "Yard", Binding::kUnknownServer},
        BindingCase{"CameraWithoutServer", "", "Yard", Binding::kUnknownServer},
        BindingCase{"Unbound", "", "", Binding::kUnbound}),
    [](const testing::TestParamInfo<BindingCase>& info) { return info.param.name; });

// A second spelling added for a server names it with all its cameras; the servers
// of the list and their first server stay as they were.
TEST(BindingIndex, AnAddedAddressNamesItsServer) {
  BindingIndex index(kServers);
  index.AddAddress("STORE", kServers[3]);
  index.AddAddress("localhost", kServers[2]);

  TNodeApplet applet;
  applet.Server = "localhost";
  applet.Sender = "Entrance";
  EXPECT_EQ(index.Of(applet), Binding::kBound);
  EXPECT_EQ(index.FindServer("localhost"), &kServers[0]);
  EXPECT_EQ(index.FindServer("STORE"), &kServers[3]);
  EXPECT_EQ(index.FindServer("127.0.0.1"), &kServers[0]);
  EXPECT_EQ(index.FindServer("store"), nullptr);
}

}  // namespace
