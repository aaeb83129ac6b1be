#pragma once

#include <windows.h>

// The dots per inch that `window` is drawn at: its monitor's where the system scales
// per monitor (Windows 10 and later), else the system's.
UINT WindowDpi(HWND window);

// `length`, in pixels at 96 dots per inch, at `dpi`.
inline int Scaled(int length, UINT dpi) { return MulDiv(length, static_cast<int>(dpi), 96); }
