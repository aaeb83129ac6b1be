#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The two folders of LMConfigurator's installation settings, read without Qt.
struct ConfiguratorSettings {
  std::optional<std::string> webRoot;       // http_video_path: the web root with the pages
  std::optional<std::string> iniDirectory;  // http_video_ini_path: holds ini/stream.ini
  // Where they were looked for, for messages: the settings file (the first one, when
  // there are fallbacks) or the registry key.
  std::string source;
};

// Reads the settings where the system keeps them; a folder is nothing when no setting
// names it (missing, empty, or no single text).
//   POSIX: Lumetra.conf in each folder of XDG_CONFIG_DIRS (/etc/xdg when unset or
//   empty), as QSettings(SystemScope, "Lumetra") finds it: a key comes from the first
//   file that holds it; `source` is the first file. Paths are UTF-8.
//   Windows: the string values under HKEY_LOCAL_MACHINE\software\Lumetra, each from the
//   64-bit view of the registry, else from the 32-bit one; paths in the ANSI code page.
ConfiguratorSettings ReadConfiguratorSettings();

// The value of the top-level `key` (in [General] or before the first section) of `text`,
// an INI file in the format of Qt 6's QSettings, as QSettings::value(key).toString()
// reads it, in UTF-8; nothing when the text does not hold the key. Values that are no
// single text (a comma-separated list, @Invalid(), other @-types) read as "".
//
// The kit's Profile reader does not fit here: QSettings lets quotes span lines, ends a
// line at a ";" outside quotes, continues one after a backslash, unescapes \n, \xhhhh,
// %XX in keys, and lets the last of repeated keys win.
std::optional<std::string> QtIniValue(std::string_view text, std::string_view key);

// The folders from the texts of settings files in the order QSettings consults them:
// each key from the first text that holds it (a missing file is an empty text). A value
// that is empty or holds a zero character names no folder: no path could carry it.
ConfiguratorSettings ConfiguratorSettingsFromTexts(const std::vector<std::string_view>& texts,
                                                   std::string source);

}  // namespace platform
