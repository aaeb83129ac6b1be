#include "winconfigurator/iconlist.h"

HIMAGELIST LoadIconList(HINSTANCE instance, std::initializer_list<int> ids, int size) {
  HIMAGELIST list =
      ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, static_cast<int>(ids.size()), 0);
  if (list == nullptr) return nullptr;
  for (const int id : ids) {
    // LoadImageW picks the icon's frame nearest to the size and scales it to fit.
    auto* icon = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    const bool added = icon != nullptr && ImageList_AddIcon(list, icon) >= 0;
    if (icon != nullptr) DestroyIcon(icon);
    if (!added) {
      ImageList_Destroy(list);
      return nullptr;
    }
  }
  return list;
}
