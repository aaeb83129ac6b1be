#include "platform/configuratorsettings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file.h"
#include "platform/privileges.h"
#include "platform/status.h"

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

// Why a settings file that is there cannot be read; nothing when it is simply missing,
// which QSettings takes as an empty file.
std::optional<std::string> FailureReason(const Status& status) {
  const int error = status.systemError();
  switch (status.failure()) {
    case FileFailure::kNone:
      return std::nullopt;
    case FileFailure::kMissing:
      if (error == ENOENT || error == ENOTDIR) return std::nullopt;
      break;
    case FileFailure::kNotRegular:
      return error == EISDIR ? "a folder, not a regular file" : "not a regular file";
    case FileFailure::kTooLarge:
      return "larger than " + std::to_string(kSettingsSizeLimit >> 20) + " MiB";
    default:
      break;
  }
  return std::string(std::strerror(error));
}

// The files of one settings walk that were seen already, by path and by identity: a
// file named twice, or through a link, holds nothing new the second time.
class SeenFiles {
 public:
  // Whether `path` names a file seen before; remembers it otherwise.
  bool Seen(const std::string& path) {
    if (!paths_.insert(path).second) return true;
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) return false;
    return !identities_.insert({status.st_dev, status.st_ino}).second;
  }

 private:
  std::set<std::string> paths_;
  std::set<std::pair<dev_t, ino_t>> identities_;
};

}  // namespace

ConfiguratorSettings ReadConfiguratorSettings() {
  const std::vector<std::string> files = SettingsFiles();
  ConfiguratorSettingsTexts texts(files.front());
  SeenFiles seen;
  // One file in memory at a time, and none once every key is held: a later file
  // changes nothing then, however large or broken it is.
  for (const std::string& file : files) {
    if (texts.complete()) break;
    if (seen.Seen(file)) continue;
    const ReadResult read = ReadRegularFile(file, kSettingsSizeLimit);
    if (read.status.ok()) {
      texts.Take(read.content.text());
      continue;
    }
    const std::optional<std::string> reason = FailureReason(read.status);
    if (!reason) continue;  // missing: no key, as for QSettings
    // The file may hold a key still missing, so later files cannot answer for it.
    ConfiguratorSettings settings = texts.settings();
    settings.failure = file + " cannot be read: " + *reason;
    return settings;
  }
  return texts.settings();
}

}  // namespace platform
