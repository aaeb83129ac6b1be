#include "winconfigurator/pagechooser.h"

#include <commdlg.h>
#include <shellapi.h>

#include "configurator/paneactions.h"
#include "platform/windowsapi.h"
#include "winconfigurator/widetext.h"

namespace {

// Room for many long names at once; the dialog says when a choice does not fit.
constexpr size_t kChosenLimit = 64 * 1024;

// The filter's name and its patterns, each ended by a NUL, then the list's NUL.
std::wstring PageFilter() {
  std::wstring patterns;
  for (const std::string_view pattern : kPagePatterns) {
    if (!patterns.empty()) patterns += L';';
    patterns += WideFromUtf8(pattern);
  }
  std::wstring filter = WideFromUtf8(kPageFilterName);
  filter += L'\0';
  filter += patterns;
  filter += L'\0';
  return filter;
}

}  // namespace

std::vector<std::string> ChoosePagesWithDialog(HWND owner, const std::string& webRoot) {
  std::wstring chosen(kChosenLimit, L'\0');
  const std::wstring filter = PageFilter();
  const std::wstring folder = platform::WidePath(webRoot);
  const std::wstring caption = WideFromUtf8(kAddPagesCaption);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = chosen.data();
  dialog.nMaxFile = static_cast<DWORD>(chosen.size());
  dialog.lpstrInitialDir = folder.c_str();
  dialog.lpstrTitle = caption.c_str();
  dialog.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST |
                 OFN_HIDEREADONLY;
  if (!GetOpenFileNameW(&dialog)) return {};
  // One file: its full path. Several: the folder, then each name, each ended by a NUL.
  std::vector<std::wstring> parts;
  for (const wchar_t* part = chosen.c_str(); *part != L'\0'; part += wcslen(part) + 1) {
    parts.emplace_back(part);
  }
  std::vector<std::string> paths;
  if (parts.size() == 1) {
    paths.push_back(platform::NarrowPath(parts[0]));
    return paths;
  }
  std::wstring base = parts[0];
  if (!base.empty() && base.back() != L'\\') base += L'\\';
  for (size_t index = 1; index < parts.size(); ++index) {
    paths.push_back(platform::NarrowPath(base + parts[index]));
  }
  return paths;
}

void OpenPageForEditing(HWND owner, const std::string& path) {
  const std::wstring file = platform::WidePath(path);
  // ShellExecuteW answers above 32 when it started something.
  const auto started = [&](const wchar_t* verb) {
    return reinterpret_cast<INT_PTR>(
               ShellExecuteW(owner, verb, file.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
  };
  if (!started(L"edit")) started(L"open");
}
