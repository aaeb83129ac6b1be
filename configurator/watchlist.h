#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "configurator/sitedocument.h"

// What the configurator's windows watch for another program's changes to a site, the
// same on every system: the folders tell of files created, removed or replaced by a
// rename, the files of being written in place, which changes no folder.

struct WatchList {
  // stream.ini's folder, the web root and the folder of each page added from elsewhere,
  // each once, in this order.
  std::vector<std::string> folders;
  // stream.ini, then each page in the document's order, at most `fileLimit` of them.
  std::vector<std::string> files;
};

// The paths to watch for `document`, absolute and without "." or "..", in the file
// system's bytes. A watch of every file costs a handle each: beyond `fileLimit` files
// the folders and the window's activation still tell.
WatchList WatchListOf(const SiteDocument& document, size_t fileLimit);
