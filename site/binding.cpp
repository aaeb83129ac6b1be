#include "site/binding.h"

#include <algorithm>

Binding BindingOf(const TNodeApplet& applet, const std::vector<TConfServer>& servers) {
  // Only an applet that names neither is unbound: one that names either points somewhere.
  if (applet.Server.empty() && applet.Sender.empty()) return Binding::kUnbound;
  if (!ServerExists(servers, applet.Server)) return Binding::kUnknownServer;
  if (!CameraExists(servers, applet.Server, applet.Sender)) return Binding::kUnknownCamera;
  return Binding::kBound;
}

bool ServerExists(const std::vector<TConfServer>& servers, const std::string& address) {
  return std::any_of(servers.begin(), servers.end(),
                     [&](const TConfServer& server) { return server.Address == address; });
}

bool CameraExists(const std::vector<TConfServer>& servers, const std::string& address,
                  const std::string& camera) {
  return std::any_of(servers.begin(), servers.end(), [&](const TConfServer& server) {
    return server.Address == address &&
           std::find(server.Senders.begin(), server.Senders.end(), camera) != server.Senders.end();
  });
}
