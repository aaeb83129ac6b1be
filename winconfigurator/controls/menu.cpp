#include "winconfigurator/controls/menu.h"

namespace wincontrols {

void PopupMenu::AddItem(int command, const std::wstring& caption, const std::wstring& key) {
  const std::wstring text = key.empty() ? caption : caption + L"\t" + key;
  AppendMenuW(menu_, MF_STRING, static_cast<UINT_PTR>(command), text.c_str());
}

int PopupMenu::Track(HWND owner, POINT screenPoint) const {
  // The choice is returned rather than posted, so the owner runs it before anything else.
  return static_cast<int>(TrackPopupMenuEx(menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN,
                                           screenPoint.x, screenPoint.y, owner, nullptr));
}

}  // namespace wincontrols
