// seekgate: a CGI program through which the viewer steers playback of a recorded
// stream. It checks server and camera against stream.ini, attaches to the viewer's
// stream on the video server and sends one navigation command; its answer is one
// status line. The exit status is always 0: the body tells the outcome.

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "gateway/cgifolders.h"
#include "gateway/logger.h"
#include "gateway/requesthandler.h"
#include "platform/clock.h"
#include "platform/file.h"

int main() {
  const auto start = std::chrono::steady_clock::now();
  const std::time_t startTime = std::time(nullptr);
  platform::PrepareStandardOutput();

  const CgiFolders folders = CgiFoldersOfProcess();
  RequestSetting setting;
  setting.configurationPath = ConfigurationPath(folders);
  setting.logPaths = LogPathsIn(folders.logs);
  // Installed set-group-ID, the program reads stream.ini and writes the logs through
  // openings made now; the query and the video server meet it without the group.
  const std::string logs[] = {setting.logPaths.gateway, setting.logPaths.command,
                              setting.logPaths.network};
  if (!OpenFilesThenGiveUpGroup(setting.configurationPath, logs)) {
    std::fputs("seekgate: cannot give up the group of the program file\n", stderr);
    return 1;
  }
  setting.limits.deadline = start + kRequestTimeLimit;
  // The locale and the time zone are read only when a log line needs the stamp.
  CLogger gatewayLog(setting.logPaths.gateway, [startTime] {
    std::setlocale(LC_TIME, "");
    return RequestTimeStamp(platform::LocalTime(startTime));
  });

  std::fputs("Content-type: video/kavex\nCache-Control: no-cache\n\n", stdout);
  HandleNavigationRequest(std::getenv("QUERY_STRING"), setting, gatewayLog);
  std::fflush(stdout);
  return 0;
}
