#pragma once

#include <string>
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
