#include "platform/configuratorsettings.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/privileges.h"

namespace platform {

namespace {

// No settings file is anywhere near this large; a larger one is not read.
constexpr std::uint64_t kSettingsSizeLimit = 16 * 1024 * 1024;

// The files QSettings(SystemScope, "Lumetra") consults, in its order: Lumetra.conf in
// every folder of XDG_CONFIG_DIRS, an empty entry included (it stands for the root), or
// in /etc/xdg when the variable is unset or empty; each path made absolute and cleaned
// the way Qt names the file.
std::vector<std::string> SettingsFiles() {
  std::string folders = EnvironmentUnlessPrivileged("XDG_CONFIG_DIRS");
  if (folders.empty()) folders = "/etc/xdg";
  std::vector<std::string> files;
  size_t start = 0;
  while (true) {
    const size_t colon = folders.find(':', start);
    const std::string folder = folders.substr(start, colon - start);
    std::error_code error;
    std::filesystem::path file = std::filesystem::absolute(folder + "/Lumetra.conf", error);
    if (error) file = folder + "/Lumetra.conf";
    files.push_back(file.lexically_normal().string());
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return files;
}

}  // namespace

ConfiguratorSettings ReadConfiguratorSettings() {
  const std::vector<std::string> files = SettingsFiles();
  // A file that is missing or cannot be read holds no key, as for QSettings.
  std::vector<ReadResult> reads;
  std::vector<std::string_view> texts;
  reads.reserve(files.size());
  for (const std::string& file : files) {
    reads.push_back(ReadRegularFile(file, kSettingsSizeLimit));
    texts.push_back(reads.back().status.ok() ? reads.back().content.text() : std::string_view());
  }
  return ConfiguratorSettingsFromTexts(texts, files.front());
}

}  // namespace platform
