/*
 * Finds the DPI a window is drawn at, asking GetDpiForWindow where user32 exports it and falling
 * back to the screen's LOGPIXELSY, then to 96.
 */
#include "winconfigurator/dpi.h"

UINT WindowDpi(HWND window) {
  // GetDpiForWindow came with Windows 10 1607; earlier systems have one DPI for all.
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  // The lookup runs once, on the first call, thanks to the static.
  static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpiForWindow != nullptr) {
    // A result of 0 falls through to the screen's DPI.
    if (const UINT dpi = getDpiForWindow(window); dpi != 0) return dpi;
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}
