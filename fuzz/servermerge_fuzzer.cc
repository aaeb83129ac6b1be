// Decodes three versions of a small server list from the input: as the window loaded it,
// as the window edited it (through the configurator's own edits and name checks) and as
// another program left the file (free edits, one section per address). Merges them and
// checks that a side that changed nothing gives the other side's version, that no server
// or camera of the file is lost unless the window removed it (reported where the file
// had changed it), and that no two servers come to share one section. Some inputs give
// the window's list arbitrary origins instead; those must only merge without a fault.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/require.h"
#include "platform/textcase.h"
#include "site/servermerge.h"

namespace {

using Kind = ServerConflict::Kind;

// Few names, so that the sides meet often: addresses that differ only in letter case
// (Latin and Cyrillic), accounts, camera names that repeat, and blanks, which a file
// may hold but the window refuses.
const std::string kAddresses[] = {"gate",
                                  "Gate",
                                  "store",
                                  "\xC4\xE2\xEE\xF0",  // "Двор"
                                  "\xE4\xE2\xEE\xF0",  // "двор"
                                  "new",
                                  "NEW",
                                  "x",
                                  ""};
const std::string kAccounts[] = {"", "guest", "admin", "1"};
const std::string kCameras[] = {"Cam", "cam", "Yard", "Roof", "Gate 2", "", "Cam ", "\xC2\xF5"};

template <size_t N>
const std::string& Pick(FuzzedDataProvider* input, const std::string (&names)[N]) {
  return names[input->ConsumeIntegralInRange<size_t>(0, N - 1)];
}

// An index below `size`, which must be above 0.
size_t PickIndex(FuzzedDataProvider* input, size_t size) {
  return input->ConsumeIntegralInRange<size_t>(0, size - 1);
}

bool HasAddress(const std::vector<TConfServer>& servers, const std::string& address,
                size_t except = SIZE_MAX) {
  for (size_t index = 0; index < servers.size(); ++index) {
    if (index != except && platform::EqualIgnoringCase(servers[index].Address, address)) {
      return true;
    }
  }
  return false;
}

// A list as stream.ini gives it: one server per address, letter case aside.
std::vector<TConfServer> LoadedList(FuzzedDataProvider* input) {
  std::vector<TConfServer> servers;
  const size_t count = input->ConsumeIntegralInRange<size_t>(0, 4);
  for (size_t server = 0; server < count; ++server) {
    TConfServer entry{Pick(input, kAddresses), Pick(input, kAccounts), Pick(input, kAccounts), {}};
    const size_t cameras = input->ConsumeIntegralInRange<size_t>(0, 3);
    for (size_t camera = 0; camera < cameras; ++camera) {
      entry.Senders.push_back(Pick(input, kCameras));
    }
    if (!HasAddress(servers, entry.Address)) servers.push_back(std::move(entry));
  }
  return servers;
}

// The window's edits, each refused as the configurator refuses it: a blank name, an
// address another server has (letter case aside), a camera name its server has.
std::vector<TrackedServer> WindowEdits(FuzzedDataProvider* input,
                                       const std::vector<TConfServer>& loaded) {
  std::vector<TrackedServer> window = TrackedAsLoaded(loaded);
  std::vector<TConfServer> servers = loaded;  // the window's servers, for the name checks
  const auto blank = [](const std::string& name) { return name.empty(); };
  const size_t edits = input->ConsumeIntegralInRange<size_t>(0, 6);
  for (size_t edit = 0; edit < edits; ++edit) {
    const int kind = input->ConsumeIntegralInRange<int>(0, 6);
    if (kind == 0) {
      const std::string& address = Pick(input, kAddresses);
      if (blank(address) || HasAddress(servers, address)) continue;
      window.push_back({{address, {}, {}, {}}, -1, {}});
      servers.push_back(window.back().server);
      continue;
    }
    if (window.empty()) continue;
    const size_t server = PickIndex(input, window.size());
    TrackedServer& entry = window[server];
    std::vector<std::string>& cameras = entry.server.Senders;
    switch (kind) {
      case 1: {
        const std::string& name = Pick(input, kCameras);
        if (blank(name) || std::find(cameras.begin(), cameras.end(), name) != cameras.end()) break;
        cameras.push_back(name);
        entry.cameraOrigins.push_back(-1);
        break;
      }
      case 2: {
        const std::string& address = Pick(input, kAddresses);
        if (blank(address) || HasAddress(servers, address, server)) break;
        entry.server.Address = address;
        break;
      }
      case 3: {
        if (cameras.empty()) break;
        const size_t camera = PickIndex(input, cameras.size());
        const std::string& name = Pick(input, kCameras);
        bool taken = false;
        for (size_t other = 0; other < cameras.size(); ++other) {
          taken = taken || (other != camera && cameras[other] == name);
        }
        if (blank(name) || taken) break;
        cameras[camera] = name;
        break;
      }
      case 4:
        window.erase(window.begin() + static_cast<std::ptrdiff_t>(server));
        servers.erase(servers.begin() + static_cast<std::ptrdiff_t>(server));
        continue;
      case 5: {
        if (cameras.empty()) break;
        const size_t camera = PickIndex(input, cameras.size());
        cameras.erase(cameras.begin() + static_cast<std::ptrdiff_t>(camera));
        entry.cameraOrigins.erase(entry.cameraOrigins.begin() +
                                  static_cast<std::ptrdiff_t>(camera));
        break;
      }
      case 6:
        entry.server.Login = Pick(input, kAccounts);
        entry.server.Password = Pick(input, kAccounts);
        break;
    }
    servers[server] = entry.server;
  }
  return window;
}

// What another program makes of the file: anything, in any order, as long as each
// address stays one section.
std::vector<TConfServer> FileEdits(FuzzedDataProvider* input, std::vector<TConfServer> file) {
  const size_t edits = input->ConsumeIntegralInRange<size_t>(0, 6);
  for (size_t edit = 0; edit < edits; ++edit) {
    const int kind = input->ConsumeIntegralInRange<int>(0, 8);
    if (kind == 0) {
      TConfServer added{Pick(input, kAddresses), Pick(input, kAccounts), "", {}};
      if (input->ConsumeBool()) added.Senders.push_back(Pick(input, kCameras));
      const size_t position = input->ConsumeIntegralInRange<size_t>(0, file.size());
      if (!HasAddress(file, added.Address)) {
        file.insert(file.begin() + static_cast<std::ptrdiff_t>(position), std::move(added));
      }
      continue;
    }
    if (file.empty()) continue;
    const size_t server = PickIndex(input, file.size());
    std::vector<std::string>& cameras = file[server].Senders;
    switch (kind) {
      case 1: {
        const size_t position = input->ConsumeIntegralInRange<size_t>(0, cameras.size());
        cameras.insert(cameras.begin() + static_cast<std::ptrdiff_t>(position),
                       Pick(input, kCameras));
        break;
      }
      case 2: {
        const std::string& address = Pick(input, kAddresses);
        if (!HasAddress(file, address, server)) file[server].Address = address;
        break;
      }
      case 3:
        if (!cameras.empty()) cameras[PickIndex(input, cameras.size())] = Pick(input, kCameras);
        break;
      case 4:
        file.erase(file.begin() + static_cast<std::ptrdiff_t>(server));
        break;
      case 5:
        if (!cameras.empty()) {
          cameras.erase(cameras.begin() +
                        static_cast<std::ptrdiff_t>(PickIndex(input, cameras.size())));
        }
        break;
      case 6:
        file[server].Login = Pick(input, kAccounts);
        file[server].Password = Pick(input, kAccounts);
        break;
      case 7: {
        TConfServer moved = std::move(file[server]);
        file.erase(file.begin() + static_cast<std::ptrdiff_t>(server));
        const size_t position = input->ConsumeIntegralInRange<size_t>(0, file.size());
        file.insert(file.begin() + static_cast<std::ptrdiff_t>(position), std::move(moved));
        break;
      }
      case 8:
        if (cameras.size() >= 2) std::swap(cameras[0], cameras[PickIndex(input, cameras.size())]);
        break;
    }
  }
  return file;
}

// A window's list with whatever origins the input gives, out of range and repeated ones
// included.
std::vector<TrackedServer> ArbitraryWindow(FuzzedDataProvider* input) {
  std::vector<TrackedServer> window(input->ConsumeIntegralInRange<size_t>(0, 5));
  for (TrackedServer& entry : window) {
    entry.server = {Pick(input, kAddresses), Pick(input, kAccounts), "", {}};
    entry.origin = input->ConsumeIntegralInRange<int>(-2, 5);
    const size_t cameras = input->ConsumeIntegralInRange<size_t>(0, 4);
    for (size_t camera = 0; camera < cameras; ++camera) {
      entry.server.Senders.push_back(Pick(input, kCameras));
      // The origins may be fewer or more than the cameras.
      if (input->ConsumeBool())
        entry.cameraOrigins.push_back(input->ConsumeIntegralInRange<int>(-2, 4));
    }
    if (input->ConsumeBool())
      entry.cameraOrigins.push_back(input->ConsumeIntegralInRange<int>(-2, 4));
  }
  return window;
}

// The versions of the input being checked, printed with a broken property.
struct Versions {
  const std::vector<TConfServer>* loaded = nullptr;
  const std::vector<TrackedServer>* window = nullptr;
  const std::vector<TConfServer>* file = nullptr;
  const ServerMerge* merge = nullptr;
} versions;

std::string Describe(const TConfServer& server) {
  std::string text = "[" + server.Address + " " + server.Login + "/" + server.Password + ":";
  for (const std::string& camera : server.Senders) text += " '" + camera + "'";
  return text + "]";
}

void PrintVersions() {
  const auto print = [](const char* title, const std::vector<TConfServer>& servers) {
    std::fprintf(stderr, "%s:\n", title);
    for (const TConfServer& server : servers)
      std::fprintf(stderr, "  %s\n", Describe(server).c_str());
  };
  print("loaded", *versions.loaded);
  std::fprintf(stderr, "window:\n");
  for (const TrackedServer& entry : *versions.window) {
    std::string origins;
    for (const int origin : entry.cameraOrigins) origins += " " + std::to_string(origin);
    std::fprintf(stderr, "  %s from %d, cameras from%s\n", Describe(entry.server).c_str(),
                 entry.origin, origins.c_str());
  }
  print("file", *versions.file);
  print("merged", versions.merge->merged);
  for (const ServerConflict& conflict : versions.merge->conflicts) {
    std::fprintf(stderr, "  conflict %d server '%s' camera '%s' window '%s' file '%s'\n",
                 static_cast<int>(conflict.kind), conflict.server.c_str(), conflict.camera.c_str(),
                 conflict.windowValue.c_str(), conflict.fileValue.c_str());
  }
}

// Require, with the versions that break the property.
void Check(bool condition, const char* what) {
  if (!condition) PrintVersions();
  Require(condition, what);
}

size_t Count(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<size_t>(std::count(names.begin(), names.end(), name));
}

// Whether a server holds two cameras of one name: which of them each side kept or
// renamed is then told only by their order.
bool RepeatsCameraNames(const std::vector<TConfServer>& servers) {
  for (const TConfServer& server : servers) {
    for (const std::string& name : server.Senders) {
      if (Count(server.Senders, name) > 1) return true;
    }
  }
  return false;
}

const TConfServer* FindByAddress(const std::vector<TConfServer>& servers,
                                 const std::string& address) {
  for (const TConfServer& server : servers) {
    if (platform::EqualIgnoringCase(server.Address, address)) return &server;
  }
  return nullptr;
}

const TrackedServer* TrackerOf(const std::vector<TrackedServer>& window, int origin) {
  for (const TrackedServer& entry : window) {
    if (entry.origin == origin) return &entry;
  }
  return nullptr;
}

bool Reported(const ServerMerge& merge, Kind kind, const std::string& fileValue) {
  return std::any_of(merge.conflicts.begin(), merge.conflicts.end(),
                     [&](const ServerConflict& conflict) {
                       return conflict.kind == kind && conflict.fileValue == fileValue;
                     });
}

// A server the file holds and the window changed: each field is the window's where the
// window changed it and the file's otherwise; a camera list only one side changed is that
// side's; every camera of the file is kept unless it was one the window deleted or renamed
// or a conflict names it; every camera the window added or renamed is there.
void CheckChangedServer(const TConfServer& loaded, const TrackedServer& window,
                        const TConfServer& file, const ServerMerge& merge) {
  const std::string& address =
      window.server.Address == loaded.Address ? file.Address : window.server.Address;
  const TConfServer* merged = nullptr;
  for (const TConfServer& server : merge.merged) {
    if (server.Address == address) merged = &server;
  }
  Check(merged != nullptr, "a server both sides hold is in the merge at its address");
  const auto field = [](const std::string& before, const std::string& window,
                        const std::string& file) { return window == before ? file : window; };
  Check(merged->Login == field(loaded.Login, window.server.Login, file.Login) &&
            merged->Password == field(loaded.Password, window.server.Password, file.Password),
        "each field the window changed is the window's, each other the file's");
  const auto bothChanged = [&](Kind kind, const std::string& before, const std::string& window,
                               const std::string& file) {
    if (window == before || file == before || window == file) return;
    const bool reported = std::any_of(
        merge.conflicts.begin(), merge.conflicts.end(), [&](const ServerConflict& conflict) {
          return conflict.kind == kind && conflict.server == loaded.Address &&
                 conflict.windowValue == window && conflict.fileValue == file;
        });
    Check(reported, "a field both sides changed differently is reported");
  };
  bothChanged(Kind::kAddress, loaded.Address, window.server.Address, file.Address);
  bothChanged(Kind::kLogin, loaded.Login, window.server.Login, file.Login);
  bothChanged(Kind::kPassword, loaded.Password, window.server.Password, file.Password);

  const std::vector<std::string>& cameras = merged->Senders;
  if (window.server.Senders == file.Senders && !RepeatsCameraNames({loaded})) {
    Check(cameras == file.Senders, "cameras both sides changed alike are that list");
  }
  if (window.server.Senders == loaded.Senders) {
    Check(cameras == file.Senders, "cameras the window left alone are the file's");
  }
  if (file.Senders == loaded.Senders) {
    Check(cameras == window.server.Senders, "cameras the file left alone are the window's");
  }
  for (const std::string& name : file.Senders) {
    size_t reported = 0;
    for (const ServerConflict& conflict : merge.conflicts) {
      const bool camera =
          conflict.kind == Kind::kCameraName || conflict.kind == Kind::kCameraDeleted;
      if (camera && conflict.fileValue == name) ++reported;
    }
    Check(
        Count(file.Senders, name) <= Count(cameras, name) + Count(loaded.Senders, name) + reported,
        "a camera of the file is kept unless the window removed it or a conflict names it");
  }
  // A window whose cameras read as loaded changed none, whatever it deleted and added.
  if (window.server.Senders == loaded.Senders) return;
  for (size_t camera = 0; camera < window.server.Senders.size(); ++camera) {
    const std::string& name = window.server.Senders[camera];
    const int origin = window.cameraOrigins[camera];
    if (origin != -1 && loaded.Senders[origin] == name) continue;
    Check(Count(cameras, name) > 0, "a camera the window added or renamed is in the merge");
  }
}

void CheckMerge(const std::vector<TConfServer>& loaded, const std::vector<TrackedServer>& window,
                const std::vector<TConfServer>& file, const ServerMerge& merge) {
  if (window == TrackedAsLoaded(loaded)) {
    Check(merge.merged == file && merge.conflicts.empty(),
          "a window that changed nothing takes the file as it is");
  }
  std::vector<TConfServer> windowServers;
  for (const TrackedServer& entry : window) windowServers.push_back(entry.server);
  if (file == loaded) {
    Check(merge.merged == windowServers && merge.conflicts.empty(),
          "a file that changed nothing takes the window's version");
  }
  // (A conflict may still be reported: a camera renamed outside in place is taken as the
  // loaded one, though the window deleted that and added one of the new name.)
  if (file == windowServers && !RepeatsCameraNames(loaded)) {
    Check(merge.merged == file, "both sides made the same changes: the merge is that version");
  }
  for (size_t server = 0; server < merge.merged.size(); ++server) {
    Check(!HasAddress(merge.merged, merge.merged[server].Address, server),
          "no two servers of the merge share one section");
  }

  for (const TConfServer& server : file) {
    const auto before = std::find_if(loaded.begin(), loaded.end(), [&](const TConfServer& entry) {
      return platform::EqualIgnoringCase(entry.Address, server.Address);
    });
    // Added outside: kept, unless the window gave a server of its own that address, which
    // takes its place, reported where the window's version differs from the file's.
    if (before == loaded.end()) {
      if (std::find(merge.merged.begin(), merge.merged.end(), server) != merge.merged.end()) {
        continue;
      }
      const auto taker =
          std::find_if(window.begin(), window.end(), [&](const TrackedServer& entry) {
            return platform::EqualIgnoringCase(entry.server.Address, server.Address);
          });
      Check(taker != window.end() && FindByAddress(merge.merged, server.Address) != nullptr,
            "a server added outside is kept unless the window's takes its address");
      Check(taker->server == server || Reported(merge, Kind::kServerAddedTwice, server.Address),
            "a server added outside that the window's takes the place of is reported");
      continue;
    }
    const TrackedServer* tracker =
        TrackerOf(window, static_cast<int>(std::distance(loaded.begin(), before)));
    if (tracker == nullptr) {
      // Deleted in the window: gone, reported where the file changed it.
      Check(server == *before || Reported(merge, Kind::kServerDeleted, server.Address),
            "a server the window deleted and the file changed is reported");
      continue;
    }
    if (tracker->server == *before) {
      Check(std::find(merge.merged.begin(), merge.merged.end(), server) != merge.merged.end(),
            "a server the window left alone is kept as the file holds it");
      continue;
    }
    CheckChangedServer(*before, *tracker, server, merge);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const bool arbitraryOrigins = input.ConsumeIntegralInRange<int>(0, 3) == 0;
  const std::vector<TConfServer> loaded = LoadedList(&input);
  const std::vector<TrackedServer> window =
      arbitraryOrigins ? ArbitraryWindow(&input) : WindowEdits(&input, loaded);
  const std::vector<TConfServer> file = FileEdits(&input, loaded);
  const ServerMerge merge = MergeServers(loaded, window, file);
  if (arbitraryOrigins) return 0;
  versions = {&loaded, &window, &file, &merge};
  CheckMerge(loaded, window, file, merge);
  return 0;
}
