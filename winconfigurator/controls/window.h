#pragma once

#include <windows.h>

#include <string>

namespace wincontrols {

// Registers the class `className` of a top-level window of this program, its messages
// going to `procedure`, with the arrow cursor and the dialog's background; true when it
// is registered, by this call or by an earlier one (a second window of the class).
bool RegisterWindowClass(const wchar_t* className, WNDPROC procedure);

// The object a top-level window of this program was created for (the last argument of
// CreateWindowExW), for its window procedure: kept with the window from WM_NCCREATE to
// WM_NCDESTROY, which still sees it; null before and after.
template <typename Owner>
Owner* WindowOwner(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(
        window, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams));
  }
  auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  return owner;
}

// A window by its handle, with what every control can do. The object does not own the
// handle: a child goes with its parent.
class Window {
 public:
  Window() = default;
  explicit Window(HWND handle) : handle_(handle) {}

  HWND handle() const { return handle_; }
  int id() const { return GetDlgCtrlID(handle_); }

  // Creates a child of `parent` of the window class `className`; false when the system
  // refused (GetLastError says why).
  bool CreateChild(const wchar_t* className, const std::wstring& text, DWORD style,
                   DWORD extendedStyle, HWND parent, int id);

  // Places the window at `bounds`, in its parent's client pixels.
  void Move(const RECT& bounds);
  void SetText(const std::wstring& text);
  std::wstring Text() const;
  void SetFont(HFONT font);
  void Enable() { EnableWindow(handle_, TRUE); }
  void Disable() { EnableWindow(handle_, FALSE); }
  bool IsEnabled() const { return IsWindowEnabled(handle_) != FALSE; }
  void Focus() { SetFocus(handle_); }

 protected:
  HWND handle_ = nullptr;
};

}  // namespace wincontrols
