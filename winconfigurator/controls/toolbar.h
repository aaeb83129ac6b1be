#pragma once

#include <windows.h>
// The common controls' declarations need the types of windows.h first.
#include <commctrl.h>

#include "winconfigurator/controls/window.h"

namespace wincontrols {

// A column of picture buttons beside a tree; a click reaches the parent as WM_COMMAND
// with the button's command id, a tooltip is asked of the parent as TTN_GETDISPINFOW
// with the command id in idFrom.
class ToolBar : public Window {
 public:
  bool Create(HWND parent, int id);

  // The pictures of the buttons, enabled and greyed, owned by the caller; the buttons
  // take their size.
  void SetImageLists(HIMAGELIST normal, HIMAGELIST disabled);
  // Appends a button below the others, showing picture `image`.
  void AddButton(int command, int image);
  void EnableButton(int command, bool enabled);
  bool IsButtonEnabled(int command) const;
  // The width the column needs.
  int Width() const;
};

}  // namespace wincontrols
