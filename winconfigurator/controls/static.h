#pragma once

#include "winconfigurator/controls/window.h"

namespace wincontrols {

// A text that only shows: a caption above a control, or a paragraph that wraps.
class Static : public Window {
 public:
  bool Create(HWND parent, int id, const std::wstring& text);
};

}  // namespace wincontrols
