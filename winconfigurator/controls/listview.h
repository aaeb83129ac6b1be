#pragma once

#include <windows.h>
// The common controls' declarations need the types of windows.h first.
#include <commctrl.h>

#include "winconfigurator/controls/window.h"

namespace wincontrols {

// A list in report style: rows of cells under column headers, a row selected whole.
class ListView : public Window {
 public:
  bool Create(HWND parent, int id);

  void AddColumn(const std::wstring& caption, int width);
  void SetColumnWidth(int column, int width);
  void DeleteAllRows();
  // Appends a row with `cells`, the first one being the row's own text.
  void AddRow(std::initializer_list<std::wstring> cells);
  int RowCount() const;
  std::wstring CellText(int row, int column) const;
  void SetCellText(int row, int column, const std::wstring& text);
  // The row selected and focused, or -1.
  int SelectedRow() const;
  // Selects and focuses `row`, scrolled into view.
  void SelectRow(int row);
  // The bounds of a cell in the list's client pixels; empty when the row is not there.
  RECT CellBounds(int row, int column) const;
  // The row and column at `point`, in client pixels; false over no cell.
  bool CellAt(POINT point, int* row, int* column) const;
};

}  // namespace wincontrols
