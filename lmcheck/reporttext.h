#pragma once

#include <string>

#include "lmcheck/sitereport.h"

enum class Colour { kNone, kTerminal };

// The report for a reader: the servers with their cameras, each page with its applets
// and their bindings, the servers' answers when they were asked, then the problems, one
// line each, naming the file. With kTerminal, bindings, answers and problem kinds are
// coloured with ANSI escapes. Control characters of the texts show as \xNN, so that no
// name from a file or a server can move the cursor or start a line of its own.
// Hands the text to `sink`, a piece at a time.
void ReportText(const SiteReport& report, Colour colour, const ReportSink& sink);
