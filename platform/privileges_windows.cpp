#include "platform/privileges.h"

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

}  // namespace platform
