#include "site/confstore.h"

#include "platform/file.h"
#include "platform/profile.h"
#include "platform/streamini.h"

std::vector<TConfServer> ServersOfProfile(const platform::Profile& profile) {
  std::vector<TConfServer> servers;
  for (std::string_view section : profile.SectionNames()) {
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
  std::string text;
  loaded.status = platform::ReadWholeFile(platform::StreamIniPath(configurationDirectory), &text);
  loaded.servers = ServersOfProfile(platform::Profile(std::move(text)));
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
