// LMConfigurator for Windows: edits stream.ini and binds cameras to the viewer applets
// of the web pages. Its folders come from the installation's registry settings.

#include <windows.h>

#include "platform/configuratorsettings.h"
#include "winconfigurator/mainwindow.h"
#include "winconfigurator/settingsmessage.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  const platform::ConfiguratorSettings settings = platform::ReadConfiguratorSettings();
  // Missing folders are empty ones, as the window has always taken them: the load then
  // says that stream.ini cannot be read, and the note says which settings are missing.
  MainWindow window(settings.webRoot.value_or(""), settings.iniDirectory.value_or(""));
  window.SetSettingsNote(MissingSettingsNote(settings));
  if (!window.Create(instance)) return 1;
  window.SetClosedObserver([] { PostQuitMessage(0); });
  ShowWindow(window.handle(), showCommand);
  return window.RunMessageLoop();
}
