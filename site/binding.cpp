#include "site/binding.h"

#include <algorithm>
#include <functional>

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

size_t BindingIndex::CameraHash::operator()(const Camera& camera) const {
  return std::hash<std::string_view>()(camera.name) ^ (camera.server * 0x9E3779B97F4A7C15ull);
}

BindingIndex::BindingIndex(const std::vector<TConfServer>& servers) : servers_(servers) {
  for (size_t position = 0; position < servers.size(); ++position) {
    const TConfServer& server = servers[position];
    const size_t first = addresses_.emplace(server.Address, position).first->second;
    for (const std::string& camera : server.Senders) cameras_.insert({first, camera});
  }
}

void BindingIndex::AddAddress(std::string_view address, const TConfServer& server) {
  // The entry of the server's own address holds the cameras of all its servers.
  const auto own = addresses_.find(server.Address);
  if (own == addresses_.end()) return;
  addresses_.emplace(address, own->second);
}

Binding BindingIndex::Of(const TNodeApplet& applet) const {
  // The order of BindingOf's tests.
  if (applet.Server.empty() && applet.Sender.empty()) return Binding::kUnbound;
  const auto found = addresses_.find(applet.Server);
  if (found == addresses_.end()) return Binding::kUnknownServer;
  if (!cameras_.contains({found->second, applet.Sender})) return Binding::kUnknownCamera;
  return Binding::kBound;
}

const TConfServer* BindingIndex::FindServer(std::string_view address) const {
  const auto found = addresses_.find(address);
  return found == addresses_.end() ? nullptr : &servers_[found->second];
}
