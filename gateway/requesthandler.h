#pragma once

#include <chrono>
#include <string>

#include "gateway/archivenavigator.h"
#include "gateway/logger.h"

// A whole request ends this long after its start at the latest, whatever the video
// server does: every wait of its session ends by then.
constexpr std::chrono::seconds kRequestTimeLimit{24};

// What a request takes from the process that runs it.
struct RequestSetting {
  std::string configurationPath;  // stream.ini
  LogPaths logPaths;
  SessionLimits limits;  // with the request's deadline
};

// Handles one navigation request after the response header went out: decodes the
// query, checks server and camera against the configuration file (read only once the
// required parameters are there; a missing file has no servers), and lets the video
// server session attach and send the command. Everything it answers goes to standard
// output; refusals are logged to `gatewayLog`, the session's traffic to the logs of
// `setting`. `queryString` may be null (no query at all).
void HandleNavigationRequest(const char* queryString, const RequestSetting& setting,
                             CLogger& gatewayLog);
