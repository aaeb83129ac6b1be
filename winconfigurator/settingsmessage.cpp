#include "winconfigurator/settingsmessage.h"

#include <windows.h>

#include <string>

#include "configurator/appleteditor.h"
#include "configurator/windowtexts.h"
#include "winconfigurator/widetext.h"

void ShowMissingSettings(const platform::ConfiguratorSettings& settings) {
  // The window would find no stream.ini without its folder, and say so first.
  std::wstring missing;
  if (!settings.webRoot) missing += L"http_video_path";
  if (!settings.iniDirectory)
    missing += missing.empty() ? L"http_video_ini_path" : L", http_video_ini_path";
  const std::wstring text = L"Конфигурация недоступна.\n\nНе заданы значения " + missing +
                            L" в разделе реестра HKEY_LOCAL_MACHINE\\software\\Lumetra.";
  MessageBoxW(nullptr, text.c_str(), WideFromUtf8(kErrorCaption).c_str(), MB_OK | MB_ICONERROR);
}
