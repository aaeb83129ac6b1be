/*
 * Builds a dialog's DLGTEMPLATE word by word in memory and runs it modally with a std::function as
 * its procedure. Each AddControl appends an item and raises the header's count of controls;
 * RunDialogTemplate passes the function's address as the dialog's parameter, which DialogProcedure
 * keeps in DWLP_USER.
 */
#include "winconfigurator/modaldialog.h"

#include <utility>

namespace {

// DLGTEMPLATE's count of controls, a WORD after two DWORDs.
constexpr size_t kCountWord = 4;

// Messages that come before WM_INITDIALOG find no procedure stored yet and get FALSE, the default
// handling.
INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  using Procedure = std::function<bool(HWND, UINT, WPARAM, LPARAM)>;
  if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, lParam);
  auto* procedure = reinterpret_cast<Procedure*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (procedure == nullptr) return FALSE;
  return (*procedure)(dialog, message, wParam, lParam) ? TRUE : FALSE;
}

}  // namespace

DialogTemplate::DialogTemplate(const std::wstring& caption, short width, short height) {
  // DS_SHELLFONT: the system's dialog font, at the DPI the dialog is shown at.
  Add(static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT |
                         DS_CENTER));
  Add(DWORD{0});        // extended style
  words_.push_back(0);  // the count of controls
  for (const short value : {short{0}, short{0}, width, height}) {
    words_.push_back(static_cast<WORD>(value));
  }
  words_.push_back(0);  // no menu
  words_.push_back(0);  // the standard dialog class
  Add(caption);
  words_.push_back(8);  // points
  Add(std::wstring(L"MS Shell Dlg"));
}

void DialogTemplate::AddControl(ControlClass controlClass, const std::wstring& text, DWORD style,
                                short left, short top, short width, short height, int id) {
  // Each item starts on a DWORD boundary: a header with the caption L"Abc" and the font name is 29
  // words, so one zero word pads it to 30.
  AlignToDword();
  Add(static_cast<DWORD>(WS_CHILD | WS_VISIBLE | style));
  Add(DWORD{0});
  for (const short value : {left, top, width, height}) words_.push_back(static_cast<WORD>(value));
  words_.push_back(static_cast<WORD>(id));
  // 0xFFFF says the next word is the atom of a predefined class rather than a class name.
  words_.push_back(0xFFFF);
  words_.push_back(controlClass);
  Add(text);
  words_.push_back(0);  // no creation data
  ++words_[kCountWord];
}

void DialogTemplate::Add(DWORD value) {
  words_.push_back(LOWORD(value));
  words_.push_back(HIWORD(value));
}

void DialogTemplate::Add(const std::wstring& text) {
  words_.insert(words_.end(), text.begin(), text.end());
  words_.push_back(0);
}

void DialogTemplate::AlignToDword() {
  if (words_.size() % 2 != 0) words_.push_back(0);
}

INT_PTR RunDialogTemplate(
    HWND owner, const DialogTemplate& dialogTemplate,
    std::function<bool(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)> procedure) {
  // DialogBoxIndirectParamW returns only after the dialog has ended, so this parameter outlives
  // every message the procedure gets.
  return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate.data(), owner,
                                 DialogProcedure, reinterpret_cast<LPARAM>(&procedure));
}
