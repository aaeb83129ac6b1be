// LMConfigurator for Windows: edits stream.ini and binds cameras to the viewer applets
// of the web pages. Its folders come from the installation's registry settings.

#include <windows.h>

#include "platform/configuratorsettings.h"
#include "winconfigurator/mainwindow.h"
#include "winconfigurator/settingsmessage.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  const std::unique_ptr<MainWindow> window =
      MainWindowOfSettings(platform::ReadConfiguratorSettings());
  if (!window->Create(instance)) return 1;
  window->SetClosedObserver([] { PostQuitMessage(0); });
  ShowWindow(window->handle(), showCommand);
  return window->RunMessageLoop();
}
