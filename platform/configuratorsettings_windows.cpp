#include "platform/configuratorsettings.h"

#include <windows.h>

#include <optional>
#include <string>

namespace platform {

namespace {

constexpr char kKeyPath[] = "software\\Lumetra";
constexpr char kKeyName[] = "HKEY_LOCAL_MACHINE\\software\\Lumetra";

// The string value `name` of the open key, in the ANSI code page; nothing when the key
// has no such value of a string type. REG_EXPAND_SZ is taken as written, unexpanded.
std::optional<std::string> StringValue(HKEY key, const char* name) {
  constexpr DWORD kStringTypes = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
  // The value may grow between asking its size and reading it: ask again then.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD size = 0;
    if (::RegGetValueA(key, nullptr, name, kStringTypes, nullptr, nullptr, &size) !=
        ERROR_SUCCESS) {
      return std::nullopt;
    }
    std::string value(size, '\0');
    const LONG result =
        ::RegGetValueA(key, nullptr, name, kStringTypes, nullptr, value.data(), &size);
    if (result == ERROR_MORE_DATA) continue;
    if (result != ERROR_SUCCESS) return std::nullopt;
    // The size counts the terminating zero, which RegGetValue guarantees.
    value.resize(size > 0 ? size - 1 : 0);
    return value;
  }
  return std::nullopt;
}

// A folder as a value names it: the text up to its first zero character, as a program
// reading the value into a C string sees it; nothing when that is empty.
std::optional<std::string> FolderOf(std::optional<std::string> value) {
  if (!value) return std::nullopt;
  const size_t zero = value->find('\0');
  if (zero != std::string::npos) value->resize(zero);
  if (value->empty()) return std::nullopt;
  return value;
}

}  // namespace

ConfiguratorSettings ReadConfiguratorSettings() {
  ConfiguratorSettings settings;
  settings.source = kKeyName;
  // A 64-bit lmcheck and a 32-bit configurator see different keys under software\: the
  // 64-bit view first, then the 32-bit one, each folder from the first view naming one.
  for (const REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKeyPath, 0, KEY_QUERY_VALUE | view, &key) !=
        ERROR_SUCCESS) {
      continue;
    }
    if (!settings.webRoot) settings.webRoot = FolderOf(StringValue(key, "http_video_path"));
    if (!settings.iniDirectory) {
      settings.iniDirectory = FolderOf(StringValue(key, "http_video_ini_path"));
    }
    ::RegCloseKey(key);
  }
  return settings;
}

}  // namespace platform
