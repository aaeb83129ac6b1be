#pragma once

#include <windows.h>

// The About box: the program's name, version and maker, modal to `owner`.
void ShowAboutBox(HWND owner);
