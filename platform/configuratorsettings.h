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
  // Why a folder that is nothing may be unknown rather than unset: a settings file that
  // is there but could not be read, as "<file> cannot be read: <reason>"; empty when
  // every file consulted was read or missing.
  std::string failure;
};

// Reads the settings where the system keeps them; a folder is nothing when no setting
// names it (missing, empty, or no single text).
//   POSIX: Lumetra.conf in each folder of XDG_CONFIG_DIRS (/etc/xdg when unset or
//   empty), as QSettings(SystemScope, "Lumetra") finds it: a key comes from the first
//   file that holds it; `source` is the first file. Paths are UTF-8. Files are read one
//   at a time, each path once, and only while a key is not yet held; the walk stops at
//   a file that is there but cannot be read (not a regular file, too large, refused),
//   which `failure` names, for it may hold the keys still missing.
//   Windows: the string values under HKEY_LOCAL_MACHINE\software\Lumetra, each from the
//   64-bit view of the registry, else from the 32-bit one; paths in the ANSI code page.
ConfiguratorSettings ReadConfiguratorSettings();

// Fills the folders a command line left out from the configurator's settings, read as
// the configurator reads them; reads no settings when both are given. The complaint
// when a folder stays unknown, naming the option that gives it.
std::optional<std::string> TakeFoldersFromSettings(std::optional<std::string>* webRoot,
                                                   std::optional<std::string>* iniDirectory);

// What a value is to QSettings, beyond its text.
enum class QtIniValueKind {
  kText,        // a text: plain, "@@..." for a leading "@", @String(...) or @ByteArray(...)
  kNoText,      // a comma-separated list, @Invalid(), @Rect(...), @Size(...), @Point(...)
  kSerialized,  // @Variant(...) or @DateTime(...): a value in Qt's binary stream form
};

// The value of the top-level `key` (in [General] or before the first section) of `text`,
// an INI file in the format of Qt 6's QSettings, as QSettings::value(key).toString()
// reads it, in UTF-8; nothing when the text does not hold the key. Values that are no
// single text read as "". So do serialized values, which the kit does not decode:
// QSettings writes no text in that form, so no folder the configurator set reads so.
// `kind`, when given, receives the value's kind.
//
// The kit's Profile reader does not fit here: QSettings lets quotes span lines, ends a
// line at a ";" outside quotes, continues one after a backslash, unescapes \n, \xhhhh,
// %XX in keys, and lets the last of repeated keys win.
std::optional<std::string> QtIniValue(std::string_view text, std::string_view key,
                                      QtIniValueKind* kind = nullptr);

// The folders from the texts of settings files taken one at a time in the order
// QSettings consults them: each key from the first text that holds it (a missing file
// is an empty text). A value that is empty or holds a zero character names no folder:
// no path could carry it.
class ConfiguratorSettingsTexts {
 public:
  explicit ConfiguratorSettingsTexts(std::string source);

  // Takes the next file's text; it need not outlive the call.
  void Take(std::string_view text);
  // Whether a text taken holds each key, so that no later text can change the folders.
  bool complete() const { return webRootHeld_ && iniDirectoryHeld_; }
  const ConfiguratorSettings& settings() const { return settings_; }

 private:
  ConfiguratorSettings settings_;
  bool webRootHeld_ = false;
  bool iniDirectoryHeld_ = false;
};

// The folders from all of `texts` taken in order, as by ConfiguratorSettingsTexts.
ConfiguratorSettings ConfiguratorSettingsFromTexts(const std::vector<std::string_view>& texts,
                                                   std::string source);

}  // namespace platform
