/*
 * Shows the program's caption, kit version and maker in a message box, modal to `owner`, with an
 * information icon and OK.
 */
#include "winconfigurator/aboutbox.h"

#include <string>

#include "configurator/appleteditor.h"
#include "winconfigurator/widetext.h"

void ShowAboutBox(HWND owner) {
  const std::wstring text = WideFromUtf8(kProgramCaption) + L"\n\nВерсия " +
                            WideFromUtf8(KIT_VERSION) + L"\n\nПродукция компании ОАО «ВЕЛАРИС»";
  MessageBoxW(owner, text.c_str(), L"О программе", MB_OK | MB_ICONINFORMATION);
}
