// A CGI program started directly, the way a web server starts it: in a folder laid
// out as cgi-bin is, with the request in QUERY_STRING.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "childprocess.h"
#include "support/temporaryfolder.h"

namespace e2e {

// A fresh folder laid out as cgi-bin: ini/stream.ini with the given bytes (absent
// when nothing) and an empty log/. Removed with its content by the destructor.
class CgiFolder : public testsupport::TemporaryFolder {
 public:
  explicit CgiFolder(const std::optional<std::string>& streamIni);

  std::filesystem::path StreamIniPath() const { return path() / "ini" / "stream.ini"; }
  std::filesystem::path GatewayLogPath() const { return path() / "log" / "lm_log.txt"; }
};

// The run of `program` in `folder` as a web server makes it: the variables a web
// server sets, and QUERY_STRING with `query` (none at all when nothing).
ChildRun CgiRun(const std::filesystem::path& program, const std::filesystem::path& folder,
                const std::optional<std::string>& query);

}  // namespace e2e
