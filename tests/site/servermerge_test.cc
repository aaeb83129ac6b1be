#include "site/servermerge.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Readable failures: a server as [address login/password: cameras], a conflict by its
// fields.
void PrintTo(const TConfServer& server, std::ostream* out) {
  *out << "[" << server.Address << " " << server.Login << "/" << server.Password << ":";
  for (const std::string& camera : server.Senders) *out << " '" << camera << "'";
  *out << "]";
}

void PrintTo(const ServerConflict& conflict, std::ostream* out) {
  *out << "{kind " << static_cast<int>(conflict.kind) << ", server '" << conflict.server
       << "', camera '" << conflict.camera << "', window '" << conflict.windowValue << "', file '"
       << conflict.fileValue << "'}";
}

namespace {

using Kind = ServerConflict::Kind;

struct MergeCase {
  std::string name;
  std::vector<TConfServer> loaded;
  std::vector<TrackedServer> edited;
  std::vector<TConfServer> now;
  std::vector<TConfServer> merged;
  std::vector<ServerConflict> conflicts;
};

void ExpectMerges(const std::vector<MergeCase>& cases) {
  for (const MergeCase& merge : cases) {
    const ServerMerge result = MergeServers(merge.loaded, merge.edited, merge.now);
    EXPECT_EQ(result.merged, merge.merged) << merge.name;
    EXPECT_EQ(result.conflicts, merge.conflicts) << merge.name;
  }
}

const TConfServer kGate{"gate.example", "guest", "1", {"Entrance", "Yard"}};
const TConfServer kStore{"store.example", "", "", {"Hall"}};
const std::vector<TConfServer> kLoaded = {kGate, kStore};

// kGate and kStore as the window keeps them, with `gate` as its version of kGate.
std::vector<TrackedServer> GateEdited(const TConfServer& gate) {
  return {{gate, 0, {0, 1}}, {kStore, 1, {0}}};
}

TEST(MergeServersTest, UntouchedWindowFollowsTheFile) {
  const std::vector<TrackedServer> untouched = TrackedAsLoaded(kLoaded);
  const std::vector<TrackedServer> expected = {{kGate, 0, {0, 1}}, {kStore, 1, {0}}};
  EXPECT_EQ(untouched, expected);

  // Whatever the file did, a window that changed nothing asks nothing and takes it.
  const std::vector<std::pair<std::string, std::vector<TConfServer>>> files = {
      {"nothing changed anywhere", kLoaded},
      {"server deleted outside", {kStore}},
      {"fields and cameras changed outside",
       {{"GATE.example", "root", "2", {"Front", "Yard", "Roof"}}, {"store.example", "", "", {}}}},
      {"servers reordered and one appended", {kStore, {"new.example", "", "", {"X"}}, kGate}},
      {"file emptied", {}},
  };
  for (const auto& [name, now] : files) {
    const ServerMerge result = MergeServers(kLoaded, untouched, now);
    EXPECT_EQ(result.merged, now) << name;
    EXPECT_TRUE(result.conflicts.empty()) << name;
  }
}

TEST(MergeServersTest, ServersAndTheirFields) {
  const TConfServer gateAdmin{"gate.example", "admin", "1", {"Entrance", "Yard"}};
  const TConfServer outside{"outside.example", "", "", {"X"}};
  ExpectMerges({
      {"window added a camera, file appended a server",
       kLoaded,
       {{{"gate.example", "guest", "1", {"Entrance", "Yard", "Gate 2"}}, 0, {0, 1, -1}},
        {kStore, 1, {0}}},
       {kGate, kStore, outside},
       {{"gate.example", "guest", "1", {"Entrance", "Yard", "Gate 2"}}, kStore, outside},
       {}},
      {"window changed the login, file the password",
       kLoaded,
       GateEdited(gateAdmin),
       {{"gate.example", "guest", "2", {"Entrance", "Yard"}}, kStore},
       {{"gate.example", "admin", "2", {"Entrance", "Yard"}}, kStore},
       {}},
      {"same login on both sides",
       kLoaded,
       GateEdited(gateAdmin),
       {gateAdmin, kStore},
       {gateAdmin, kStore},
       {}},
      {"login changed on both sides",
       kLoaded,
       GateEdited(gateAdmin),
       {{"gate.example", "root", "1", {"Entrance", "Yard"}}, kStore},
       {gateAdmin, kStore},
       {{Kind::kLogin, "gate.example", "", "admin", "root"}}},
      {"server found whatever the case of its address now",
       kLoaded,
       GateEdited(gateAdmin),
       {{"GATE.EXAMPLE", "guest", "1", {"Entrance", "Yard"}}, kStore},
       {{"GATE.EXAMPLE", "admin", "1", {"Entrance", "Yard"}}, kStore},
       {}},
      {"window renamed the address, file unchanged",
       kLoaded,
       GateEdited({"gate.local", "guest", "1", {"Entrance", "Yard"}}),
       kLoaded,
       {{"gate.local", "guest", "1", {"Entrance", "Yard"}}, kStore},
       {}},
      {"window renamed the address, file changed the password",
       kLoaded,
       GateEdited({"gate.local", "guest", "1", {"Entrance", "Yard"}}),
       {{"gate.example", "guest", "2", {"Entrance", "Yard"}}, kStore},
       {{"gate.local", "guest", "2", {"Entrance", "Yard"}}, kStore},
       {}},
      {"address changed on both sides",
       kLoaded,
       GateEdited({"gate.local", "guest", "1", {"Entrance", "Yard"}}),
       {{"Gate.Example", "guest", "1", {"Entrance", "Yard"}}, kStore},
       {{"gate.local", "guest", "1", {"Entrance", "Yard"}}, kStore},
       {{Kind::kAddress, "gate.example", "", "gate.local", "Gate.Example"}}},
      {"window deleted a server the file kept",
       kLoaded,
       {{kGate, 0, {0, 1}}},
       {kGate, kStore, outside},
       {kGate, outside},
       {}},
      {"window deleted a server the file changed",
       kLoaded,
       {{kGate, 0, {0, 1}}},
       {kGate, {"store.example", "clerk", "", {"Hall"}}},
       {kGate},
       {{Kind::kServerDeleted, "store.example", "", "", "store.example"}}},
      {"window changed a server the file deleted",
       kLoaded,
       GateEdited(gateAdmin),
       {kStore},
       {gateAdmin, kStore},
       {{Kind::kServerDeleted, "gate.example", "", "gate.example", ""}}},
      {"file deleted a server the window kept untouched beside a change",
       kLoaded,
       GateEdited(gateAdmin),
       {kGate},
       {gateAdmin},
       {}},
      {"window added a server between two, file appended one",
       kLoaded,
       {{kGate, 0, {0, 1}}, {{"new.example", "", "", {}}, -1, {}}, {kStore, 1, {0}}},
       {kGate, kStore, outside},
       {kGate, {"new.example", "", "", {}}, kStore, outside},
       {}},
      {"both added the same address in different case",
       kLoaded,
       {{kGate, 0, {0, 1}}, {kStore, 1, {0}}, {{"cam.example", "a", "", {"C"}}, -1, {-1}}},
       {kGate, kStore, {"CAM.example", "b", "", {"C", "D"}}},
       {kGate, kStore, {"cam.example", "a", "", {"C"}}},
       {{Kind::kServerAddedTwice, "cam.example", "", "cam.example", "CAM.example"}}},
      {"both added the same server alike",
       kLoaded,
       {{kGate, 0, {0, 1}}, {kStore, 1, {0}}, {outside, -1, {-1}}},
       {kGate, kStore, outside},
       {kGate, kStore, outside},
       {}},
      {"window renamed a server to an address added outside",
       kLoaded,
       {{kGate, 0, {0, 1}}, {{"OUTSIDE.example", "", "", {"Hall"}}, 1, {0}}},
       {kGate, kStore, outside},
       {kGate, {"OUTSIDE.example", "", "", {"Hall"}}},
       {{Kind::kServerAddedTwice, "OUTSIDE.example", "", "OUTSIDE.example", "outside.example"}}},
  });
}

// What becomes of each kind of change the window made to a server whose address stays:
// alone, it reaches the file; against the file's own change of the same field it is a
// conflict the window wins, and so is a server the file added at that address meanwhile
// (also when the window moved a server the file deleted onto that address).
TEST(MergeServersTest, ChangesOfAServerWhoseAddressStays) {
  const TConfServer fileEdited{"gate.example", "root", "2", {"Entrance", "Yard"}};
  const struct {
    std::string name;
    TConfServer window;  // the window's version of kGate
    std::vector<int> cameraOrigins;
    // Merged with fileEdited, which changed the login and the password.
    TConfServer mergedWithFileEdited;
    std::vector<ServerConflict> conflictsWithFileEdited;
  } differences[] = {
      {"login",
       {"gate.example", "admin", "1", {"Entrance", "Yard"}},
       {0, 1},
       {"gate.example", "admin", "2", {"Entrance", "Yard"}},
       {{Kind::kLogin, "gate.example", "", "admin", "root"}}},
      {"password",
       {"gate.example", "guest", "3", {"Entrance", "Yard"}},
       {0, 1},
       {"gate.example", "root", "3", {"Entrance", "Yard"}},
       {{Kind::kPassword, "gate.example", "", "3", "2"}}},
      {"camera added",
       {"gate.example", "guest", "1", {"Entrance", "Yard", "Gate 2"}},
       {0, 1, -1},
       {"gate.example", "root", "2", {"Entrance", "Yard", "Gate 2"}},
       {}},
      {"camera renamed",
       {"gate.example", "guest", "1", {"Entrance", "Back yard"}},
       {0, 1},
       {"gate.example", "root", "2", {"Entrance", "Back yard"}},
       {}},
      {"camera removed",
       {"gate.example", "guest", "1", {"Entrance"}},
       {0},
       {"gate.example", "root", "2", {"Entrance"}},
       {}},
      {"cameras reordered",
       {"gate.example", "guest", "1", {"Yard", "Entrance"}},
       {1, 0},
       {"gate.example", "root", "2", {"Yard", "Entrance"}},
       {}},
  };
  const TConfServer gateOld{"gate.old", "guest", "1", {"Entrance", "Yard"}};
  const ServerConflict addedTwice{Kind::kServerAddedTwice, "gate.example", "", "gate.example",
                                  "gate.example"};
  std::vector<MergeCase> cases;
  for (const auto& difference : differences) {
    const TrackedServer tracked{difference.window, 0, difference.cameraOrigins};
    const std::vector<int> added(difference.window.Senders.size(), -1);
    cases.push_back({difference.name + ", file unchanged",
                     kLoaded,
                     {tracked, {kStore, 1, {0}}},
                     kLoaded,
                     {difference.window, kStore},
                     {}});
    cases.push_back({difference.name + ", file changed login and password",
                     kLoaded,
                     {tracked, {kStore, 1, {0}}},
                     {fileEdited, kStore},
                     {difference.mergedWithFileEdited, kStore},
                     difference.conflictsWithFileEdited});
    cases.push_back({difference.name + ", both added the server",
                     {kStore},
                     {{kStore, 0, {0}}, {difference.window, -1, added}},
                     {kStore, kGate},
                     {kStore, difference.window},
                     {addedTwice}});
    // gate.old moved onto gate.example here, while the file deleted gate.old and added
    // gate.example as kGate.
    cases.push_back({difference.name + ", moved here onto a server the file added",
                     {gateOld, kStore},
                     {{difference.window, 0, difference.cameraOrigins}, {kStore, 1, {0}}},
                     {kStore, kGate},
                     {kStore, difference.window},
                     {{Kind::kServerDeleted, "gate.old", "", "gate.example", ""}, addedTwice}});
  }
  ExpectMerges(cases);
}

TEST(MergeServersTest, Cameras) {
  const TConfServer loaded{"cam.example", "guest", "1", {"Entrance", "Yard", "Roof"}};
  // The window's version of `loaded` with `cameras`, each from the loaded camera named by
  // `origins`, and with the login the window set.
  const auto edited = [](std::vector<std::string> cameras, std::vector<int> origins,
                         std::string login = "guest") {
    return std::vector<TrackedServer>{
        {{"cam.example", std::move(login), "1", std::move(cameras)}, 0, std::move(origins)}};
  };
  const auto server = [](std::vector<std::string> cameras, std::string login = "guest") {
    return std::vector<TConfServer>{{"cam.example", std::move(login), "1", std::move(cameras)}};
  };
  ExpectMerges({
      {"renamed on both sides differently",
       {loaded},
       edited({"Entrance", "Back yard", "Roof"}, {0, 1, 2}),
       server({"Entrance", "Court", "Roof"}),
       server({"Entrance", "Back yard", "Roof"}),
       {{Kind::kCameraName, "cam.example", "Yard", "Back yard", "Court"}}},
      {"renamed on both sides alike",
       {loaded},
       edited({"Entrance", "Court", "Roof"}, {0, 1, 2}),
       server({"Entrance", "Court", "Roof"}),
       server({"Entrance", "Court", "Roof"}),
       {}},
      {"renamed outside while the window changed the login",
       {loaded},
       edited({"Entrance", "Yard", "Roof"}, {0, 1, 2}, "admin"),
       server({"Entrance", "Court", "Roof"}),
       server({"Entrance", "Court", "Roof"}, "admin"),
       {}},
      {"each side renamed another camera",
       {loaded},
       edited({"Front", "Yard", "Roof"}, {0, 1, 2}),
       server({"Entrance", "Court", "Roof"}),
       server({"Front", "Court", "Roof"}),
       {}},
      {"renamed here, deleted there",
       {loaded},
       edited({"Entrance", "Back yard", "Roof"}, {0, 1, 2}),
       server({"Entrance", "Roof"}),
       server({"Entrance", "Back yard", "Roof"}),
       {{Kind::kCameraName, "cam.example", "Yard", "Back yard", ""}}},
      {"deleted here, renamed there",
       {loaded},
       edited({"Entrance", "Roof"}, {0, 2}),
       server({"Entrance", "Court", "Roof"}),
       server({"Entrance", "Roof"}),
       {{Kind::kCameraDeleted, "cam.example", "Yard", "", "Court"}}},
      {"deleted here, one added there",
       {loaded},
       edited({"Entrance", "Roof"}, {0, 2}),
       server({"Entrance", "Yard", "Roof", "Gate"}),
       server({"Entrance", "Roof", "Gate"}),
       {}},
      {"added on both sides, the window's after its neighbour",
       {loaded},
       edited({"Porch", "Entrance", "Yard", "Roof", "Garage"}, {-1, 0, 1, 2, -1}),
       server({"Entrance", "Yard", "Roof", "Gate"}),
       server({"Porch", "Entrance", "Yard", "Roof", "Garage", "Gate"}),
       {}},
      // With a camera added outside the positions say nothing: Yard is gone, not renamed.
      {"no match by position once the file's count changed",
       {loaded},
       edited({"Entrance", "Back yard", "Roof"}, {0, 1, 2}),
       server({"Entrance", "Court", "Roof", "Gate"}),
       server({"Entrance", "Back yard", "Court", "Roof", "Gate"}),
       {{Kind::kCameraName, "cam.example", "Yard", "Back yard", ""}}},
      // A name both sides gave a camera is one camera, as in the window no name is repeated.
      {"added on both sides alike: kept once",
       {loaded},
       edited({"Front", "Yard", "Roof", "Gate"}, {0, 1, 2, -1}),
       server({"Entrance", "Yard", "Roof", "Gate"}),
       server({"Front", "Yard", "Roof", "Gate"}),
       {}},
      {"renamed on both sides alike while the file added one: kept once",
       {loaded},
       edited({"Entrance", "Court", "Roof"}, {0, 1, 2}),
       server({"Entrance", "Court", "Roof", "Gate"}),
       server({"Entrance", "Court", "Roof", "Gate"}),
       {}},
      {"renamed here to a name added outside: kept once, where the window's was",
       {loaded},
       edited({"Entrance", "Gate", "Roof"}, {0, 1, 2}),
       server({"Entrance", "Yard", "Roof", "Gate"}),
       server({"Entrance", "Gate", "Roof"}),
       {}},
      {"repeated names matched in turn",
       {{"cam.example", "guest", "1", {"Cam", "Cam"}}},
       edited({"Cam", "Cam 2"}, {0, 1}),
       server({"Cam", "Cam", "X"}),
       server({"Cam", "Cam 2", "X"}),
       {}},
  });
}

}  // namespace
