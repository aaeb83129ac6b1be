#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "configurator/sitedocument.h"

// What `lmsite servers` and `lmsite applets` print: the servers with their cameras, the
// pages with their applets, as readable text (UTF-8, names quoted and safe for a
// terminal) or as JSON in the shape lmcheck's report gives them.

// Per server a line with its address and whether it has a login, then its cameras. A
// password is never shown.
std::string ServersText(const std::vector<TConfServer>& servers);
std::string ServersJsonText(const std::vector<TConfServer>& servers);

// Per page of `pages` (positions in the document) a line with its name, then a line per
// applet: its name, server and camera, size, switches and binding. A page that could not
// be read is left out.
std::string AppletsText(const SiteDocument& document, const std::vector<size_t>& pages);
std::string AppletsJsonText(const SiteDocument& document, const std::vector<size_t>& pages);

// What a save of the document would write, file by file and field by field: a line
// naming each file, then a line per change. Passwords show only as changed. Empty when
// the document holds no change.
std::string ChangesText(const SiteDocument& document);
