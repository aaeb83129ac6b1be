// seekgate: a CGI program through which the viewer steers playback of a recorded
// stream. It checks server and camera against stream.ini, attaches to the viewer's
// stream on the video server and sends one navigation command; its answer is one
// status line. The exit status is always 0: the body tells the outcome.

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "gateway/cgifolders.h"
#include "gateway/logger.h"
#include "gateway/requesthandler.h"

int main() {
  // A web server that stops reading must not turn into a killed process.
  std::signal(SIGPIPE, SIG_IGN);

  const CgiFolders folders = CgiFoldersFromEnvironment();
  const LogPaths logPaths = LogPathsIn(folders.logs);
  CLogger gatewayLog(logPaths.gateway);
  std::setlocale(LC_TIME, "");
  const std::time_t now = std::time(nullptr);
  std::tm localTime{};
  ::localtime_r(&now, &localTime);
  const std::string requestTimeStamp = RequestTimeStamp(localTime);

  std::fputs("Content-type: video/kavex\nCache-Control: no-cache\n\n", stdout);

  HandleNavigationRequest(std::getenv("QUERY_STRING"), ConfigurationPath(folders), gatewayLog,
                          logPaths, requestTimeStamp);

  std::fflush(stdout);
  return 0;
}
