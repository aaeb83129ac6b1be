/*
 * Creates a push button child window that Tab visits, with its id and text.
 */
#include "winconfigurator/controls/button.h"

namespace wincontrols {

bool Button::Create(HWND parent, int id, const std::wstring& text) {
  return CreateChild(L"BUTTON", text, WS_TABSTOP | BS_PUSHBUTTON, 0, parent, id);
}

}  // namespace wincontrols
