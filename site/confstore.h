#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace platform {
class Profile;
}

// One video server of stream.ini: a section of the file. Texts are Windows-1251 bytes.
struct TConfServer {
  std::string Address;  // the section name
  std::string Login;    // anonymous-access account; empty when none is set
  std::string Password;
  std::vector<std::string> Senders;  // camera names, in file order

  bool operator==(const TConfServer&) const = default;
};

struct LoadedConfiguration {
  std::vector<TConfServer> servers;
  platform::Status status;  // why stream.ini could not be read, when it could not
};

// Reads <configurationDirectory>/ini/stream.ini into a server list, one server per
// section name in file order (a name repeated, letter case aside, once). Keys whose
// name contains "sender" are cameras; "Login" and "Password" (exactly so spelled) are
// the account; other keys are ignored. A missing file, and one over
// platform::kStreamIniSizeLimit (kTooLarge), give an empty list and a failed status.
LoadedConfiguration LoadConfiguration(const std::string& configurationDirectory);

// The server list of stream.ini's text, as LoadConfiguration makes it of the file: one
// pass over the lines, in time linear in the text and without a record per line.
std::vector<TConfServer> ServersOfText(std::string_view text);

// The same list of a parsed stream.ini (Profile holds a record per line: a reference
// for the tests, too heavy for a damaged file of millions of lines).
std::vector<TConfServer> ServersOfProfile(const platform::Profile& profile);

// Rewrites <configurationDirectory>/ini/stream.ini from `servers`: per server its
// section with Login, Password and sender0, sender1, ... in this order. The file is
// replaced whole, so a reader sees the old content or the new, never a part; when it
// fails the old file is unchanged.
platform::Status SaveConfiguration(const std::string& configurationDirectory,
                                   const std::vector<TConfServer>& servers);

// The text SaveConfiguration writes for `servers`.
std::string ConfigurationText(const std::vector<TConfServer>& servers);
