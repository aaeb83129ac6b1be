#pragma once

#include "winconfigurator/controls/window.h"

namespace wincontrols {

// A one-line text field; a change reaches the parent as WM_COMMAND EN_CHANGE.
class Edit : public Window {
 public:
  bool Create(HWND parent, int id);
  // The grey text the field shows while it is empty and without the focus.
  void SetCueBanner(const std::wstring& text);
};

}  // namespace wincontrols
