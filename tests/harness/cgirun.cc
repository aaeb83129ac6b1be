/*
 * Builds a cgi-bin-like folder for a CGI program and the ChildRun that starts it there with only
 * the variables a web server sets for a GET.
 */
#include "cgirun.h"

#include "files.h"

namespace e2e {

CgiFolder::CgiFolder(const std::optional<std::string>& streamIni) : TemporaryFolder("kit-cgi-") {
  std::filesystem::create_directories(path() / "ini");
  std::filesystem::create_directories(path() / "log");
  if (streamIni) WriteFile(StreamIniPath(), *streamIni);
}

ChildRun CgiRun(const std::filesystem::path& program, const std::filesystem::path& folder,
                const std::optional<std::string>& query) {
  ChildRun run;
  run.arguments = {program.string()};
  run.environment = {"PATH=/usr/bin:/bin", "GATEWAY_INTERFACE=CGI/1.1", "REQUEST_METHOD=GET"};
  // Without a query the variable is absent, not empty.
  if (query) run.environment.push_back("QUERY_STRING=" + *query);
  run.workingDirectory = folder;
  return run;
}

}  // namespace e2e
