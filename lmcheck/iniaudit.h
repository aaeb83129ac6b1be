#pragma once

#include <string>
#include <vector>

#include "site/confstore.h"
#include "lmcheck/sitereport.h"

// Reads <iniDirectory>/ini/stream.ini as the CGI programs read it (a regular file of at
// most 64 MiB) and checks it line by line: sections that readers merge, repeated keys,
// camera names repeated or empty, and the keys and lines the configurator's next save
// drops. Fills the report's iniPath, servers and problems. Returns the configurator's
// server list for the checks of the pages and the servers, with Login and Password as
// seekgate reads them for an anonymous applet (the key found ignoring letter case);
// empty when the file cannot be read.
std::vector<TConfServer> AuditStreamIni(const std::string& iniDirectory, SiteReport* report);
