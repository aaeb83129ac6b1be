#include "site/servermerge.h"

#include <optional>
#include <utility>

#include "platform/textcase.h"

namespace {

using Kind = ServerConflict::Kind;

// The merged list of either servers or cameras is the file's entries in the file's order
// (nullopt where the window removed one), with the entries only the window holds each
// placed right after the file's entry that precedes it in the window (-1: before all).
// So an entry the window added keeps its neighbours, and entries appended outside stay
// after it.
template <typename Value>
using Placed = std::vector<std::pair<int, Value>>;

template <typename Value>
std::vector<Value> LayOut(const std::vector<std::optional<Value>>& fileEntries,
                          const Placed<Value>& windowOnly) {
  std::vector<Value> laidOut;
  const auto placeAfter = [&](int anchor) {
    for (const auto& [entryAnchor, value] : windowOnly) {
      if (entryAnchor == anchor) laidOut.push_back(value);
    }
  };
  placeAfter(-1);
  for (size_t index = 0; index < fileEntries.size(); ++index) {
    if (fileEntries[index]) laidOut.push_back(*fileEntries[index]);
    placeAfter(static_cast<int>(index));
  }
  return laidOut;
}

// For each of `count` originals, the first of `origins` naming it; -1 where none does. A
// second claim on the same original (or one out of range) is no tracking at all, so that
// entry counts as added by the window.
std::vector<int> TrackerOfOriginal(size_t count, const std::vector<int>& origins) {
  std::vector<int> trackers(count, -1);
  for (size_t index = 0; index < origins.size(); ++index) {
    const int origin = origins[index];
    if (origin < 0 || static_cast<size_t>(origin) >= count) continue;
    if (trackers[origin] == -1) trackers[origin] = static_cast<int>(index);
  }
  return trackers;
}

bool Tracks(const std::vector<int>& trackers, int origin, size_t index) {
  return origin >= 0 && static_cast<size_t>(origin) < trackers.size() &&
         trackers[origin] == static_cast<int>(index);
}

// One field changed in the window: the file's value stands where the window kept the
// loaded one; otherwise the window's, noting a conflict where the file moved elsewhere.
std::string MergeField(Kind kind, const std::string& server, const std::string& before,
                       const std::string& window, const std::string& file,
                       std::vector<ServerConflict>* conflicts) {
  if (window == before) return file;
  if (file != before && file != window) conflicts->push_back({kind, server, "", window, file});
  return window;
}

std::vector<std::string> MergeCameras(const std::string& server,
                                      const std::vector<std::string>& before,
                                      const std::vector<std::string>& window,
                                      const std::vector<int>& windowOrigins,
                                      const std::vector<std::string>& file,
                                      std::vector<ServerConflict>* conflicts) {
  // One side alone changed the cameras: its list is the whole answer, order included.
  if (window == before) return file;
  if (file == before) return window;

  // Which camera of the file each loaded camera is: by name first, duplicates in turn;
  // then, while the file kept the count, a name gone from the file is taken as renamed
  // in place.
  std::vector<int> fileOfLoaded(before.size(), -1);
  std::vector<bool> fileMatched(file.size(), false);
  for (size_t loaded = 0; loaded < before.size(); ++loaded) {
    for (size_t now = 0; now < file.size(); ++now) {
      if (fileMatched[now] || file[now] != before[loaded]) continue;
      fileOfLoaded[loaded] = static_cast<int>(now);
      fileMatched[now] = true;
      break;
    }
  }
  if (file.size() == before.size()) {
    for (size_t loaded = 0; loaded < before.size(); ++loaded) {
      if (fileOfLoaded[loaded] != -1 || fileMatched[loaded]) continue;
      fileOfLoaded[loaded] = static_cast<int>(loaded);
      fileMatched[loaded] = true;
    }
  }

  // A camera of the file that matches no loaded one was added (or renamed) outside. One
  // of the name a camera of the window now bears is that same camera, as names go: it
  // stays once, where the file has it. Returns its index, now taken, or -1.
  const auto takeAddedOutside = [&](const std::string& name) {
    for (size_t now = 0; now < file.size(); ++now) {
      if (fileMatched[now] || file[now] != name) continue;
      fileMatched[now] = true;
      return static_cast<int>(now);
    }
    return -1;
  };

  // One origin per camera of the window; a camera without one counts as added.
  std::vector<int> origins(window.size(), -1);
  for (size_t index = 0; index < window.size() && index < windowOrigins.size(); ++index) {
    origins[index] = windowOrigins[index];
  }
  const std::vector<int> windowOfLoaded = TrackerOfOriginal(before.size(), origins);
  std::vector<std::optional<std::string>> fileEntries(file.begin(), file.end());
  Placed<std::string> windowOnly;
  int anchor = -1;
  for (size_t index = 0; index < window.size(); ++index) {
    const std::string& name = window[index];
    const int origin = origins[index];
    if (!Tracks(windowOfLoaded, origin, index)) {
      // Added here; added outside too when the file has one of its name.
      const int addedOutside = takeAddedOutside(name);
      if (addedOutside == -1) {
        windowOnly.emplace_back(anchor, name);
      } else {
        anchor = addedOutside;
      }
      continue;
    }
    const std::string& loadedName = before[origin];
    const int now = fileOfLoaded[origin];
    if (now == -1) {
      // Deleted outside. Untouched here, the deletion stands; renamed here, the window's
      // camera is kept as the window wins, unless the file holds its new name already
      // (both sides renamed it alike).
      if (name == loadedName) continue;
      const int addedOutside = takeAddedOutside(name);
      if (addedOutside != -1) {
        anchor = addedOutside;
        continue;
      }
      conflicts->push_back({Kind::kCameraName, server, loadedName, name, ""});
      windowOnly.emplace_back(anchor, name);
      continue;
    }
    anchor = now;
    if (name == loadedName) continue;
    if (file[now] != loadedName && file[now] != name) {
      conflicts->push_back({Kind::kCameraName, server, loadedName, name, file[now]});
    }
    // Renamed here to a name the file gave a camera of its own: one camera of that name
    // stays, where the window's was.
    if (file[now] != name) {
      const int addedOutside = takeAddedOutside(name);
      if (addedOutside != -1) fileEntries[addedOutside].reset();
    }
    fileEntries[now] = name;
  }
  for (size_t loaded = 0; loaded < before.size(); ++loaded) {
    if (windowOfLoaded[loaded] != -1) continue;
    const int now = fileOfLoaded[loaded];
    if (now == -1) continue;
    if (file[now] != before[loaded]) {
      conflicts->push_back({Kind::kCameraDeleted, server, before[loaded], "", file[now]});
    }
    fileEntries[now].reset();
  }
  return LayOut(fileEntries, windowOnly);
}

// A server the window changed, as the file holds it now with the window's changes.
TConfServer MergeServer(const TConfServer& before, const TrackedServer& window,
                        const TConfServer& file, std::vector<ServerConflict>* conflicts) {
  const std::string& name = before.Address;
  TConfServer merged;
  merged.Address = MergeField(Kind::kAddress, name, before.Address, window.server.Address,
                              file.Address, conflicts);
  merged.Login =
      MergeField(Kind::kLogin, name, before.Login, window.server.Login, file.Login, conflicts);
  merged.Password = MergeField(Kind::kPassword, name, before.Password, window.server.Password,
                               file.Password, conflicts);
  merged.Senders = MergeCameras(name, before.Senders, window.server.Senders, window.cameraOrigins,
                                file.Senders, conflicts);
  return merged;
}

}  // namespace

std::vector<TrackedServer> TrackedAsLoaded(const std::vector<TConfServer>& servers) {
  std::vector<TrackedServer> tracked;
  tracked.reserve(servers.size());
  for (size_t index = 0; index < servers.size(); ++index) {
    TrackedServer entry{servers[index], static_cast<int>(index), {}};
    for (size_t camera = 0; camera < servers[index].Senders.size(); ++camera) {
      entry.cameraOrigins.push_back(static_cast<int>(camera));
    }
    tracked.push_back(std::move(entry));
  }
  return tracked;
}

ServerMerge MergeServers(const std::vector<TConfServer>& loaded,
                         const std::vector<TrackedServer>& edited,
                         const std::vector<TConfServer>& now) {
  // Which server of the file each loaded one is, by address as stream.ini's sections
  // compare. Servers of the file that match none were added outside.
  std::vector<int> fileOfLoaded(loaded.size(), -1);
  std::vector<bool> fileMatched(now.size(), false);
  for (size_t server = 0; server < loaded.size(); ++server) {
    for (size_t file = 0; file < now.size(); ++file) {
      if (fileMatched[file] ||
          !platform::EqualIgnoringCase(now[file].Address, loaded[server].Address)) {
        continue;
      }
      fileOfLoaded[server] = static_cast<int>(file);
      fileMatched[file] = true;
      break;
    }
  }

  std::vector<int> origins;
  for (const TrackedServer& server : edited) origins.push_back(server.origin);
  const std::vector<int> windowOfLoaded = TrackerOfOriginal(loaded.size(), origins);

  ServerMerge result;
  std::vector<std::optional<TConfServer>> fileEntries(now.begin(), now.end());
  Placed<TConfServer> windowOnly;
  int anchor = -1;

  // A server added outside with an address the window gives a server of its own: two
  // such servers would share one section when written, each overwriting the other key by
  // key, so only one may stay. Returns its index, now taken, or -1.
  const auto takeAddedOutside = [&](const std::string& address) {
    for (size_t file = 0; file < now.size(); ++file) {
      if (fileMatched[file] || !platform::EqualIgnoringCase(now[file].Address, address)) {
        continue;
      }
      fileMatched[file] = true;
      return static_cast<int>(file);
    }
    return -1;
  };
  const auto noteAddedTwice = [&](const TConfServer& window, const TConfServer& file) {
    if (window == file) return;
    result.conflicts.push_back(
        {Kind::kServerAddedTwice, window.Address, "", window.Address, file.Address});
  };

  for (size_t index = 0; index < edited.size(); ++index) {
    const TrackedServer& window = edited[index];
    if (!Tracks(windowOfLoaded, window.origin, index)) {
      const int file = takeAddedOutside(window.server.Address);
      if (file == -1) {
        windowOnly.emplace_back(anchor, window.server);
        continue;
      }
      noteAddedTwice(window.server, now[file]);
      fileEntries[file] = window.server;
      anchor = file;
      continue;
    }

    const TConfServer& before = loaded[window.origin];
    const bool changed = window.server != before;
    const bool addressIsNew = !platform::EqualIgnoringCase(window.server.Address, before.Address);
    const int file = fileOfLoaded[window.origin];
    if (file != -1) {
      anchor = file;
      if (!changed) continue;
      fileEntries[file] = MergeServer(before, window, now[file], &result.conflicts);
      if (!addressIsNew) continue;
      // Renamed here to an address added outside: the window's server takes the section.
      const int addedOutside = takeAddedOutside(window.server.Address);
      if (addedOutside == -1) continue;
      noteAddedTwice(window.server, now[addedOutside]);
      fileEntries[addedOutside].reset();
      continue;
    }

    // Deleted outside. Untouched here, the deletion stands; changed here, the window's
    // version comes back, unless the file already holds exactly it under its new address
    // (both sides renamed the server alike).
    if (!changed) continue;
    const int addedOutside = addressIsNew ? takeAddedOutside(window.server.Address) : -1;
    if (addedOutside == -1 || now[addedOutside] != window.server) {
      result.conflicts.push_back(
          {Kind::kServerDeleted, before.Address, "", window.server.Address, ""});
    }
    if (addedOutside == -1) {
      windowOnly.emplace_back(anchor, window.server);
      continue;
    }
    noteAddedTwice(window.server, now[addedOutside]);
    fileEntries[addedOutside] = window.server;
    anchor = addedOutside;
  }

  // Deleted here: gone from the result, though the file changed it meanwhile.
  for (size_t server = 0; server < loaded.size(); ++server) {
    if (windowOfLoaded[server] != -1) continue;
    const int file = fileOfLoaded[server];
    if (file == -1) continue;
    if (now[file] != loaded[server]) {
      result.conflicts.push_back(
          {Kind::kServerDeleted, loaded[server].Address, "", "", now[file].Address});
    }
    fileEntries[file].reset();
  }

  result.merged = LayOut(fileEntries, windowOnly);
  return result;
}
