#pragma once

#include <string>

#include "lmcheck/sitereport.h"

// The report as one JSON document, keys in this order:
//   {"ini": {"path", "servers": [{"address", "login", "cameras"}]},
//    "pages": [{"path", "encoding", "applets": [{"caption", "server", "sender", "width",
//      "height", "statistic", "full_screen", "anonymous", "binding"}]}],
//    "online": [{"server", "result", "detail"}],     (only when the servers were asked)
//    "problems": [{"kind", "file", "message"}]}
// A page that could not be read is not among "pages"; its problem names it. Bytes of a
// path that are no UTF-8 become U+FFFD.
// Hands the text to `sink`, a piece at a time.
void ReportJson(const SiteReport& report, const ReportSink& sink);
