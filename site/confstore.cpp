#include "site/confstore.h"

#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/file.h"
#include "platform/foldednameindex.h"
#include "platform/hugepages.h"
#include "platform/profile.h"
#include "platform/profileline.h"
#include "platform/streamini.h"
#include "platform/streaminireader.h"
#include "platform/textcase.h"

std::vector<TConfServer> ServersOfText(std::string_view text) {
  std::vector<TConfServer> servers;
  // The server of every section, and room for all at once: a list grown server by
  // server would hold its old copy beside the new one at each growth.
  const platform::StreamIniReader::SectionServers sectionServers =
      platform::StreamIniReader(text).ServersOfSections();
  servers.reserve(sectionServers.servers);
  platform::AdviseHugePages(servers.data(), sectionServers.servers * sizeof(TConfServer));
  size_t section = 0;
  platform::FoldedNameIndex keys(text);
  // Whether the lines read belong to a server being filled: not before the first
  // section, nor in a section whose name came before.
  bool filling = false;
  platform::ProfileLineReader reader(text);
  platform::ProfileLine line;
  while (reader.Next(&line)) {
    if (line.kind == platform::ProfileLine::Kind::kSection) {
      // A name repeated (letter case aside) reads the first section's keys again: it is
      // the same server, listed once, however often a damaged file repeats its header.
      filling = sectionServers.serverOfSection[section++] == servers.size();
      if (!filling) continue;
      servers.push_back(TConfServer{std::string(line.name), {}, {}, {}});
      keys.Clear();
      continue;
    }
    // A key repeated in its section is never read: the first of its name counts.
    if (line.kind != platform::ProfileLine::Kind::kKey || !filling ||
        !keys.FindOrAdd(line.name).added) {
      continue;
    }
    TConfServer& server = servers.back();
    // Three independent tests: a key may be a camera and a credential at once.
    if (platform::IsCameraKey(line.name)) server.Senders.emplace_back(line.value);
    if (line.name == "Login") server.Login = line.value;
    if (line.name == "Password") server.Password = line.value;
  }
  return servers;
}

std::vector<TConfServer> ServersOfProfile(const platform::Profile& profile) {
  std::vector<TConfServer> servers;
  std::unordered_set<std::string> listed;  // folded
  for (std::string_view section : profile.SectionNames()) {
    if (!listed.insert(platform::FoldCase(section)).second) continue;
    TConfServer server;
    server.Address = section;
    for (const platform::Profile::Key& key : profile.Keys(section)) {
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
  loaded.servers = ServersOfText(read.content.text());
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
