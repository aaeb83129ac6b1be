#pragma once

#include <string>
#include <vector>

#include "lmcheck/iniaudit.h"
#include "lmcheck/sitereport.h"

// Reads every page of `webRoot` in the configurator's order (PageFiles) with the
// configurator's page reader and tells each of our applets' binding against `servers`
// (AuditStreamIni's): bound, unknown-server, unknown-camera or unbound (neither server
// nor camera). Reports unreadable pages, applets bound to a server or camera that
// `servers` do not hold, and anonymous applets whose server has no Login. Fills the
// report's pages and problems. An entry named like a page that is no regular file (a
// FIFO, a folder, a device, a broken or looping link) is an unreadable page too. Memory
// running out, while reading a page too, throws std::bad_alloc.
void AuditPages(const std::string& webRoot, const StreamIniServers& servers, SiteReport* report);
