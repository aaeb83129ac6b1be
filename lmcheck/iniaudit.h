#pragma once

#include <string>
#include <utility>
#include <vector>

#include "lmcheck/sitereport.h"
#include "site/confstore.h"

// The servers of stream.ini as the programs read it, for the checks of the pages and the
// servers: the first section of each name (letter case aside), in file order, with its
// cameras and with Login and Password as seekgate reads them for an anonymous applet
// (the key found ignoring letter case).
struct StreamIniServers {
  std::vector<TConfServer> servers;
  // Each other spelling of a section name that merges into a server, with the server's
  // position: an applet that names it is bound to that server.
  std::vector<std::pair<std::string, size_t>> otherSpellings;
};

// Reads <iniDirectory>/ini/stream.ini as the CGI programs read it (a regular file of at
// most kStreamIniSizeLimit bytes) and checks it line by line: sections that readers
// merge, repeated keys, camera names repeated or empty, and the keys and lines the
// configurator's next save drops. Fills the report's iniPath and problems; the servers
// it returns (none when the file cannot be read) go into the report once the pages and
// the servers have been checked against them. Memory running out, while reading the file
// too, throws std::bad_alloc: it is no finding about the file.
StreamIniServers AuditStreamIni(const std::string& iniDirectory, SiteReport* report);
