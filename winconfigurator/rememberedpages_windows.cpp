#include "winconfigurator/rememberedpages_windows.h"

#include <utility>

#include "platform/windowsapi.h"

RegistryPageMemory::RegistryPageMemory(std::wstring keyPath) : keyPath_(std::move(keyPath)) {}

std::vector<std::string> RegistryPageMemory::Read() {
  std::vector<std::string> pages;
  // The value may grow between asking its size and reading it: ask again then.
  std::wstring data;
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, keyPath_.c_str(), kValueName, RRF_RT_REG_MULTI_SZ, nullptr,
                     nullptr, &size) != ERROR_SUCCESS) {
      return pages;
    }
    data.assign(size / sizeof(wchar_t) + 2, L'\0');
    const LONG result = RegGetValueW(HKEY_CURRENT_USER, keyPath_.c_str(), kValueName,
                                     RRF_RT_REG_MULTI_SZ, nullptr, data.data(), &size);
    if (result == ERROR_MORE_DATA) continue;
    if (result != ERROR_SUCCESS) return pages;
    data.resize(size / sizeof(wchar_t));
    break;
  }
  // Texts one after another, each ended by a zero; an empty one ends the list, as
  // QSettings reads it.
  size_t start = 0;
  while (start < data.size()) {
    const size_t end = data.find(L'\0', start);
    const std::wstring page =
        data.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    if (page.empty()) break;
    // QSettings writes a text that starts with "@" as "@@".
    pages.push_back(platform::NarrowPath(page.starts_with(L"@@") ? page.substr(1) : page));
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  return pages;
}

void RegistryPageMemory::Write(const std::vector<std::string>& pages) {
  std::wstring data;
  for (const std::string& page : pages) {
    const std::wstring wide = platform::WidePath(page);
    // An empty text would end the list early.
    if (wide.empty()) continue;
    data += wide.starts_with(L"@") ? L"@" + wide : wide;
    data += L'\0';
  }
  data += L'\0';
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  RegSetValueExW(key, kValueName, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(data.data()),
                 static_cast<DWORD>(data.size() * sizeof(wchar_t)));
  RegCloseKey(key);
}
