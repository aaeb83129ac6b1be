#include "winconfigurator/controls/static.h"

namespace wincontrols {

bool Static::Create(HWND parent, int id, const std::wstring& text) {
  // SS_NOPREFIX: an "&" in a name is shown, not taken for a mnemonic.
  return CreateChild(L"STATIC", text, SS_LEFT | SS_NOPREFIX, 0, parent, id);
}

}  // namespace wincontrols
