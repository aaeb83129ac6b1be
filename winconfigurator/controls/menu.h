#pragma once

#include <windows.h>

#include <string>

namespace wincontrols {

// A context menu, owned: destroyed with the object. Its items carry command ids.
class PopupMenu {
 public:
  PopupMenu() : menu_(CreatePopupMenu()) {}
  ~PopupMenu() { DestroyMenu(menu_); }
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  HMENU handle() const { return menu_; }
  // Appends an item; `key` is shown right-aligned beside the caption.
  void AddItem(int command, const std::wstring& caption, const std::wstring& key);
  // Shows the menu at `screenPoint` until an item is chosen or the menu is left; the
  // chosen item's command id, 0 for none.
  int Track(HWND owner, POINT screenPoint) const;

 private:
  HMENU menu_;
};

}  // namespace wincontrols
