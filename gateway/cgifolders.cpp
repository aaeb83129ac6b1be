#include "gateway/cgifolders.h"

#include <cstdlib>

#include "platform/file.h"
#include "platform/streamini.h"

namespace {

std::string EnvironmentText(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

CgiFolders CgiFoldersFromEnvironment() {
  return CgiFolders{EnvironmentText("LUMETRA_CONFIG_DIR"), EnvironmentText("LUMETRA_LOG_DIR")};
}

std::string ConfigurationPath(const CgiFolders& folders) {
  return platform::StreamIniPath(folders.configuration.empty() ? platform::CurrentDirectory()
                                                               : folders.configuration);
}
