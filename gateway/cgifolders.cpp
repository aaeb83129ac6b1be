/*
 * Chooses the folders of the CGI programs, ignoring the environment when the process runs
 * privileged. It then opens the needed files before the group lent by the program file is dropped.
 */
#include "gateway/cgifolders.h"

#include "platform/file.h"
#include "platform/privileges.h"
#include "platform/streamini.h"

CgiFolders CgiFoldersOfProcess() {
  if (platform::RunsPrivileged()) return InstalledCgiFolders();
  return CgiFolders{platform::EnvironmentUnlessPrivileged("LUMETRA_CONFIG_DIR"),
                    platform::EnvironmentUnlessPrivileged("LUMETRA_LOG_DIR")};
}

CgiFolders InstalledCgiFolders() { return CgiFolders{KIT_CONFIG_DIR, KIT_LOG_DIR}; }

std::string ConfigurationPath(const CgiFolders& folders) {
  return platform::StreamIniPath(folders.configuration.empty() ? platform::CurrentDirectory()
                                                               : folders.configuration);
}

bool OpenFilesThenGiveUpGroup(const std::string& configurationPath,
                              std::span<const std::string> logPaths) {
  // The openings come first because the lent group's access ends with GiveUpLentGroup. Only that
  // call's result is returned; the openings' outcomes are not checked.
  platform::HoldOpen(configurationPath, platform::FileUse::kReading);
  for (const std::string& path : logPaths) platform::HoldOpen(path, platform::FileUse::kAppending);
  return platform::GiveUpLentGroup();
}
