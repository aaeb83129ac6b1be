#pragma once

#include "winconfigurator/controls/window.h"

namespace wincontrols {

// A drop-down list that takes no typing: the value is one of its items. A choice reaches
// the parent as WM_COMMAND CBN_SELENDOK.
class ComboBox : public Window {
 public:
  // Created hidden: it shows where its owner places it.
  bool Create(HWND parent, int id);

  void DeleteAllItems();
  void AddItem(const std::wstring& text);
  // Selects the item with exactly `text`; none when no item has it.
  void SelectText(const std::wstring& text);
  // The selected item's text; empty when none is selected.
  std::wstring SelectedText() const;
  void ShowList(bool shown);
  bool IsListShown() const;
};

}  // namespace wincontrols
