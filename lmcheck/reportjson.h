#pragma once

#include <string>
#include <vector>

#include "lmcheck/sitereport.h"

// The report as one JSON document, keys in this order:
//   {"ini": {"path", "path_bytes"?, "servers": [{"address", "login", "cameras"}]},
//    "pages": [{"path", "path_bytes"?, "encoding", "applets": [{"caption", "server",
//      "sender", "width", "height", "statistic", "full_screen", "anonymous",
//      "binding"}]}],
//    "online": [{"server", "result", "detail"}],     (only when the servers were asked)
//    "problems": [{"kind", "file", "file_bytes"?, "message"}]}
// A page that could not be read is not among "pages"; its problem names it. Bytes of a
// path that are no UTF-8 become U+FFFD; such a path alone has "path_bytes" (or
// "file_bytes"): all its bytes in lower-case hex. Every control character of a text (C0,
// DEL and C1) is written as \u00XX.
// Hands the text to `sink`, a piece at a time.
void ReportJson(const SiteReport& report, const ReportSink& sink);

// The parts of the report on their own, for other tools of the kit that list a site:
// {"servers": [...]} and {"pages": [...]}, each element as in the report, and a line end.
std::string ServersJson(const std::vector<TConfServer>& servers);
std::string PagesJson(const std::vector<PageEntry>& pages);
