/*
 * Holds the plain Win32 helpers that every control builds on: one registers a top-level window
 * class, and the Window base creates a child, moves it, and reads and writes its text and font
 * through handle_. A derived control calls CreateChild from its own Create. After that call, every
 * other method acts on the stored handle.
 */
#include "winconfigurator/controls/window.h"

namespace wincontrols {

bool RegisterWindowClass(const wchar_t* className, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour brush is given as the colour index plus one, so that index 0 is not taken for
  // a null brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = className;
  // Registering again fails with ERROR_CLASS_ALREADY_EXISTS, which counts as success so a second
  // window of the class can still be created.
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool Window::CreateChild(const wchar_t* className, const std::wstring& text, DWORD style,
                         DWORD extendedStyle, HWND parent, int id) {
  // The child starts at zero size until its parent's layout calls Move. WS_CHILD and WS_VISIBLE
  // are added to every style. The id travels in the HMENU argument, as child windows take it, and
  // the instance is the parent's.
  handle_ = CreateWindowExW(extendedStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style,
                            0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)),
                            nullptr);
  return handle_ != nullptr;
}

void Window::Move(const RECT& bounds) {
  MoveWindow(handle_, bounds.left, bounds.top, bounds.right - bounds.left,
             bounds.bottom - bounds.top, TRUE);
}

void Window::SetText(const std::wstring& text) { SetWindowTextW(handle_, text.c_str()); }

std::wstring Window::Text() const {
  const int length = GetWindowTextLengthW(handle_);
  // One more character leaves room for the terminator. The string is then cut to the count
  // actually copied, which can be shorter if the text changed between the two calls.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(handle_, text.data(), length + 1)));
  return text;
}

void Window::SetFont(HFONT font) {
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

}  // namespace wincontrols
