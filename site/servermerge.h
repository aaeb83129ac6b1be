#pragma once

#include <string>
#include <vector>

#include "site/confstore.h"

// How the window's edits of stream.ini's servers meet the file as it is now, when another
// program (a second administrator, a script) may have changed it since it was loaded.
// Only what the window changed is applied, server by server and camera by camera; what
// was added or changed outside and not touched in the window stays.

// The window's version of a server, with where it and its cameras came from in the list
// as loaded.
struct TrackedServer {
  TConfServer server;
  int origin = -1;  // index in the loaded list; -1 when the window added the server
  // Per camera of server.Senders: its index among the loaded server's Senders; -1 when the
  // window added the camera.
  std::vector<int> cameraOrigins;

  bool operator==(const TrackedServer&) const = default;
};

// Each server of `servers` as its own origin, each camera too: the window's version of a
// list just loaded.
std::vector<TrackedServer> TrackedAsLoaded(const std::vector<TConfServer>& servers);

// Something the window and another program both changed, differently.
struct ServerConflict {
  enum class Kind {
    kAddress,           // the server's address changed on both sides
    kLogin,             // its login changed on both sides
    kPassword,          // its password changed on both sides
    kCameraName,        // a camera renamed on both sides, or renamed here and deleted there
    kCameraDeleted,     // a camera deleted here and renamed there
    kServerDeleted,     // the server deleted on one side and changed on the other
    kServerAddedTwice,  // both sides added a server of the same address
  };
  Kind kind;
  std::string server;       // the server's address as loaded (as added, for kServerAddedTwice)
  std::string camera;       // the camera's name as loaded; empty for the server's own fields
  std::string windowValue;  // the window's value; empty where it deleted
  std::string fileValue;    // the file's value now; empty where it is gone

  bool operator==(const ServerConflict&) const = default;
};

struct ServerMerge {
  // The file's servers now with the window's changes applied; where they conflict, the
  // window's version is taken (as Перезаписать asks).
  std::vector<TConfServer> merged;
  std::vector<ServerConflict> conflicts;

  bool operator==(const ServerMerge&) const = default;
};

// `loaded` is the list as the window read it, `edited` the window's version, `now` the
// list of the file as it is now. Servers are the same server when their addresses are
// equal but for letter case (stream.ini's sections compare so); cameras when their names
// are equal byte for byte, and else, where a name is gone on one side, by position among
// the cameras of the server when both sides kept their number. A camera the window added
// or renamed and one the file added under that name are one camera, listed once.
ServerMerge MergeServers(const std::vector<TConfServer>& loaded,
                         const std::vector<TrackedServer>& edited,
                         const std::vector<TConfServer>& now);
