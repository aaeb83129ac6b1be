/*
 * Creates a sunken one-line edit field that scrolls sideways as text grows.
 */
#include "winconfigurator/controls/edit.h"

#include <commctrl.h>

namespace wincontrols {

bool Edit::Create(HWND parent, int id) {
  return CreateChild(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, parent, id);
}

void Edit::SetCueBanner(const std::wstring& text) {
  // FALSE hides the cue text while the field has the focus.
  SendMessageW(handle_, EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

}  // namespace wincontrols
