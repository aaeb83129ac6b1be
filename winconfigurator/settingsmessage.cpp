/*
 * Builds the note naming the folder values missing from the installation's registry settings, and
 * the main window that starts with any absent folder as an empty path and shows that note.
 */
#include "winconfigurator/settingsmessage.h"

std::string MissingSettingsNote(const platform::ConfiguratorSettings& settings) {
  std::string missing;
  if (!settings.webRoot) missing += "http_video_path";
  // The comma goes in only when http_video_path was already named, so with both missing the list
  // reads "http_video_path, http_video_ini_path".
  if (!settings.iniDirectory)
    missing += missing.empty() ? "http_video_ini_path" : ", http_video_ini_path";
  if (missing.empty()) return std::string();
  return "Не заданы значения " + missing + " в разделе реестра " + settings.source +
         ". Их задаёт администратор установки (см. lumetra-settings.reg в архиве программы).";
}

std::unique_ptr<MainWindow> MainWindowOfSettings(const platform::ConfiguratorSettings& settings) {
  auto window = std::make_unique<MainWindow>(settings.webRoot.value_or(""),
                                             settings.iniDirectory.value_or(""));
  window->SetSettingsNote(MissingSettingsNote(settings));
  return window;
}
