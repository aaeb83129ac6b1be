#pragma once

#include <string>
#include <vector>

#include "gateway/archivenavigator.h"
#include "gateway/namelookup.h"
#include "lmcheck/sitereport.h"
#include "site/confstore.h"

// Asking the video servers, with the gateway's own session code, whether they take the
// anonymous account of stream.ini.

// One login to try, with Windows-1251 texts as stream.ini holds them.
struct LoginAttempt {
  std::string server;  // the section name, as seekgate takes it: host, or host:port
  std::string camera;
  std::string login;
  std::string password;
};

// How each session runs: the gateway's bounds, its deadline set when the session starts,
// and the system's resolver. Tests give shorter waits and a resolver of their own.
struct SessionSetting {
  SessionLimits limits;  // its deadline is ignored: each session gets its own
  NameLookup lookup = SystemNameLookup;
};

// Logs in to each server as seekgate does for an anonymous applet of `camera`: connects,
// sends the tagged first line, the login and the password, reads the reply line and
// closes; no stream is attached and no command is sent. Each session keeps the
// gateway's bounds (the name lookup, each connection attempt and each wait 10 seconds,
// the whole session 24 seconds); several run at a time, on as many threads as the system
// gives (on the calling thread when it gives none). One entry per attempt, in order.
std::vector<OnlineEntry> TryLogins(const std::vector<LoginAttempt>& attempts,
                                   const SessionSetting& setting = {});

// Tries the anonymous login of every server of `servers` (AuditStreamIni's) that has a
// Login and a camera, with its first camera; a server named twice is asked once. Fills
// the report's online entries and adds a problem for each refusal and each server that
// could not be reached.
void CheckServersOnline(const std::vector<TConfServer>& servers, SiteReport* report);
