#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "site/confstore.h"
#include "site/pages.h"

// Whether an applet shows a camera of stream.ini: the one rule that the configurator's
// pictures and lmcheck's report share. Texts compare byte for byte, letter case counting,
// as the viewer and seekgate compare them.

enum class Binding {
  kUnbound,        // neither a server nor a camera is named
  kBound,          // stream.ini holds the server and, under it, the camera
  kUnknownServer,  // the server named is not in stream.ini
  kUnknownCamera,  // the server is there, the camera is not under it
};

Binding BindingOf(const TNodeApplet& applet, const std::vector<TConfServer>& servers);

// Whether BindingOf gives kBound.
inline bool IsBound(const TNodeApplet& applet, const std::vector<TConfServer>& servers) {
  return BindingOf(applet, servers) == Binding::kBound;
}

// Whether some server of `servers` has the address `address`.
bool ServerExists(const std::vector<TConfServer>& servers, const std::string& address);

// Whether a server with the address `address` has a camera named `camera`. All servers
// bearing the address are searched.
bool CameraExists(const std::vector<TConfServer>& servers, const std::string& address,
                  const std::string& camera);

// BindingOf for many applets at once: the servers indexed by address and their cameras
// by name, so that a page of a hundred thousand applets against as many servers takes
// time in their sum, not their product. Answers as BindingOf(applet, servers) does.
class BindingIndex {
 public:
  // `servers` must outlive the index and stay unchanged.
  explicit BindingIndex(const std::vector<TConfServer>& servers);

  // Lets `address` name `server`, an element of the indexed list, as well: a section
  // spelled otherwise that readers merge into the server. `address` must outlive the
  // index.
  void AddAddress(std::string_view address, const TConfServer& server);

  Binding Of(const TNodeApplet& applet) const;

  // The first indexed server that `address` names, byte for byte; null when none does.
  const TConfServer* FindServer(std::string_view address) const;

 private:
  // A camera name under the position of the first server of its address.
  struct Camera {
    size_t server;
    std::string_view name;
    bool operator==(const Camera&) const = default;
  };
  struct CameraHash {
    size_t operator()(const Camera& camera) const;
  };

  const std::vector<TConfServer>& servers_;
  // Each address with the position of the first server that bears it.
  std::unordered_map<std::string_view, size_t> addresses_;
  // The cameras of every server, each under the first server of its address: one set
  // for all, as most servers have few cameras.
  std::unordered_set<Camera, CameraHash> cameras_;
};
