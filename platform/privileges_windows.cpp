#include "platform/privileges.h"

#include <fcntl.h>
#include <io.h>

#include <cstdlib>

namespace platform {

// A Windows program lends its caller no rights: the web server's account is what
// reads the configuration and writes the logs, and NTFS permissions decide.
bool RunsPrivileged() { return false; }

std::string EnvironmentUnlessPrivileged(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

void HoldOpen(const std::string&, FileUse) {}

bool GiveUpLentGroup() { return true; }

int OpenForUse(const std::string& path, FileUse use) {
  const int flags = use == FileUse::kReading ? _O_RDONLY : _O_WRONLY | _O_APPEND;
  return ::_open(path.c_str(), flags | _O_BINARY | _O_NOINHERIT);
}

}  // namespace platform
