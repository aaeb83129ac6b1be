#pragma once

#include <windows.h>
// The common controls' declarations need the types of windows.h first.
#include <commctrl.h>

#include <initializer_list>

// An image list of the program's icon resources `ids`, in order, each `size` pixels
// square, owned by the caller; nullptr when one of them is missing (a program built
// without the pictures), so that no index ever shows another node's picture.
HIMAGELIST LoadIconList(HINSTANCE instance, std::initializer_list<int> ids, int size);
