#pragma once

#include "winconfigurator/controls/window.h"

namespace wincontrols {

// A push button; a click reaches the parent as WM_COMMAND BN_CLICKED with its id.
class Button : public Window {
 public:
  bool Create(HWND parent, int id, const std::wstring& text);
};

}  // namespace wincontrols
