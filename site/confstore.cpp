#include "site/confstore.h"

#include <unordered_set>

#include "platform/file.h"
#include "platform/profile.h"
#include "platform/streamini.h"
#include "platform/textcase.h"

std::vector<TConfServer> ServersOfProfile(const platform::Profile& profile) {
  std::vector<TConfServer> servers;
  // A name repeated (letter case aside) reads the first section's keys again: it is the
  // same server, listed once, however often a damaged file repeats its header.
  std::unordered_set<std::string> listed;
  for (std::string_view section : profile.SectionNames()) {
    if (!listed.insert(platform::FoldCase(section)).second) continue;
    TConfServer server;
    server.Address = section;
    for (const platform::Profile::Key& key : profile.Keys(section)) {
      // Three independent tests: a key may be a camera and a credential at once.
      if (platform::IsCameraKey(key.name)) server.Senders.emplace_back(key.value);
      if (key.name == "Login") server.Login = key.value;
      if (key.name == "Password") server.Password = key.value;
    }
    servers.push_back(std::move(server));
  }
  return servers;
}

LoadedConfiguration LoadConfiguration(const std::string& configurationDirectory) {
  LoadedConfiguration loaded;
  // Refused over the size the CGI programs read, as they refuse it.
  platform::ReadResult read = platform::ReadRegularFile(
      platform::StreamIniPath(configurationDirectory), platform::kStreamIniSizeLimit);
  loaded.status = read.status;
  if (!read.status.ok()) return loaded;
  loaded.servers = ServersOfProfile(platform::Profile(std::string(read.content.text())));
  return loaded;
}

std::string ConfigurationText(const std::vector<TConfServer>& servers) {
  // Key by key into an empty profile, so that servers whose addresses differ only in
  // letter case share one section exactly as successive profile writes make them.
  platform::Profile profile;
  for (const TConfServer& server : servers) {
    profile.SetString(server.Address, "Login", server.Login);
    profile.SetString(server.Address, "Password", server.Password);
    for (size_t position = 0; position < server.Senders.size(); ++position) {
      profile.SetString(server.Address, "sender" + std::to_string(position),
                        server.Senders[position]);
    }
  }
  return profile.ToText();
}

platform::Status SaveConfiguration(const std::string& configurationDirectory,
                                   const std::vector<TConfServer>& servers) {
  return platform::ReplaceFile(platform::StreamIniPath(configurationDirectory),
                               ConfigurationText(servers));
}
