/*
 * Wraps the common-controls toolbar as a vertical column of picture-only buttons. Create makes a
 * flat, wrapping control with tooltips and tells it the TBBUTTON size. SetImageLists supplies the
 * pictures and sizes the buttons to them. AddButton appends buttons that each end their own row,
 * so they stack. Buttons are then enabled, tested and measured by command id through toolbar
 * messages.
 */
#include "winconfigurator/controls/toolbar.h"

namespace wincontrols {

bool ToolBar::Create(HWND parent, int id) {
  // The parent places the column; the toolbar neither sizes itself nor draws a divider.
  if (!CreateChild(TOOLBARCLASSNAMEW, L"",
                   CCS_VERT | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER | TBSTYLE_FLAT |
                       TBSTYLE_TOOLTIPS | TBSTYLE_WRAPABLE,
                   0, parent, id)) {
    return false;
  }
  // TB_BUTTONSTRUCTSIZE has to come before the first TB_ADDBUTTONSW so the control knows which
  // TBBUTTON layout it is handed.
  SendMessageW(handle_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  return true;
}

void ToolBar::SetImageLists(HIMAGELIST normal, HIMAGELIST disabled) {
  SendMessageW(handle_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(normal));
  SendMessageW(handle_, TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(disabled));
  // 16 by 16 stays only when no normal list is given; otherwise the list's icon size becomes the
  // button picture size, and TB_AUTOSIZE then recomputes the bar for it.
  int width = 16;
  int height = 16;
  if (normal != nullptr) ImageList_GetIconSize(normal, &width, &height);
  SendMessageW(handle_, TB_SETBITMAPSIZE, 0, MAKELPARAM(width, height));
  SendMessageW(handle_, TB_AUTOSIZE, 0, 0);
}

void ToolBar::AddButton(int command, int image) {
  // Each button ends its row, so that the buttons stand in a column.
  TBBUTTON button{};
  button.iBitmap = image;
  button.idCommand = command;
  button.fsState = TBSTATE_ENABLED | TBSTATE_WRAP;
  button.fsStyle = BTNS_BUTTON;
  // -1 gives the button no text label; the tooltip comes from the parent instead.
  button.iString = -1;
  SendMessageW(handle_, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
}

void ToolBar::EnableButton(int command, bool enabled) {
  SendMessageW(handle_, TB_ENABLEBUTTON, command, MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

bool ToolBar::IsButtonEnabled(int command) const {
  return SendMessageW(handle_, TB_ISBUTTONENABLED, command, 0) != 0;
}

int ToolBar::Width() const {
  // TB_GETBUTTONSIZE packs the width into the low word and the height into the high word; only the
  // width is kept, since all buttons of the column share it.
  return LOWORD(static_cast<DWORD>(SendMessageW(handle_, TB_GETBUTTONSIZE, 0, 0)));
}

}  // namespace wincontrols
