#pragma once

#include <string>
#include <string_view>

#include "gateway/logger.h"

// Handles one navigation request after the response header went out: decodes the
// query, checks server and camera against the configuration file at
// `configurationPath` (read only once the required names are there; a missing file
// has no servers), and lets the video server session attach and send the command.
// Everything it answers goes to standard output; refusals are logged to `gatewayLog` with
// `requestTimeStamp`, the session's traffic to the logs at `logPaths`. `queryString` may be
// null (no query at all).
void HandleNavigationRequest(const char* queryString, const std::string& configurationPath,
                             CLogger& gatewayLog, const LogPaths& logPaths,
                             std::string_view requestTimeStamp);
