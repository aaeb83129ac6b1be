#include "site/confstore.h"

#include <string_view>

#include "platform/file.h"
#include "platform/profile.h"
#include "platform/profileline.h"
#include "platform/streamini.h"
#include "platform/textcase.h"

namespace {

// Names told apart letter case aside, as views into a text that outlives the set: an
// open-addressing table of positions in `names`, at most half full.
class NameSet {
 public:
  void Clear() {
    names_.clear();
    slots_.assign(16, 0);
  }

  // Adds `name`; false when a name equal to it but for letter case is there already.
  bool Insert(std::string_view name) {
    if ((names_.size() + 1) * 2 > slots_.size()) Grow();
    size_t* slot = Locate(name, platform::HashIgnoringCase(name));
    if (*slot != 0) return false;
    names_.push_back(name);
    *slot = names_.size();
    return true;
  }

 private:
  size_t* Locate(std::string_view name, size_t hash) {
    const size_t mask = slots_.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      if (slots_[slot] == 0 || platform::EqualIgnoringCase(names_[slots_[slot] - 1], name)) {
        return &slots_[slot];
      }
    }
  }

  void Grow() {
    slots_.assign(slots_.size() * 2, 0);
    const size_t mask = slots_.size() - 1;
    for (size_t index = 0; index < names_.size(); ++index) {
      size_t slot = platform::HashIgnoringCase(names_[index]) & mask;
      while (slots_[slot] != 0) slot = (slot + 1) & mask;
      slots_[slot] = index + 1;
    }
  }

  std::vector<std::string_view> names_;
  std::vector<size_t> slots_ = std::vector<size_t>(16, 0);
};

}  // namespace

std::vector<TConfServer> ServersOfText(std::string_view text) {
  std::vector<TConfServer> servers;
  NameSet sections;
  NameSet keys;
  // Whether the lines read belong to a server being filled: not before the first
  // section, nor in a section whose name came before.
  bool filling = false;
  platform::ProfileLineReader reader(text);
  platform::ProfileLine line;
  while (reader.Next(&line)) {
    if (line.kind == platform::ProfileLine::Kind::kSection) {
      // A name repeated (letter case aside) reads the first section's keys again: it is
      // the same server, listed once, however often a damaged file repeats its header.
      filling = sections.Insert(line.name);
      if (!filling) continue;
      servers.push_back(TConfServer{std::string(line.name), {}, {}, {}});
      keys.Clear();
      continue;
    }
    // A key repeated in its section is never read: the first of its name counts.
    if (line.kind != platform::ProfileLine::Kind::kKey || !filling || !keys.Insert(line.name)) {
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
  NameSet listed;
  for (std::string_view section : profile.SectionNames()) {
    if (!listed.Insert(section)) continue;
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
