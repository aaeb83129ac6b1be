/*
 * Wraps a report-style list-view control, using LVM_ messages and the commctrl macros, and
 * addresses cells by row and column index. Rows are appended one cell at a time. CellBounds and
 * CellAt convert between cells and client pixels.
 */
#include "winconfigurator/controls/listview.h"

namespace wincontrols {

namespace {

// CellText reads at most this many characters, the terminating null included; longer texts come
// back cut short.
constexpr int kTextLimit = 1024;

}  // namespace

bool ListView::Create(HWND parent, int id) {
  if (!CreateChild(WC_LISTVIEWW, L"",
                   WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                   WS_EX_CLIENTEDGE, parent, id)) {
    return false;
  }
  // Full-row select lets a click anywhere in a row select it; grid lines mark the cells.
  ListView_SetExtendedListViewStyle(handle_, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  return true;
}

void ListView::AddColumn(const std::wstring& caption, int width) {
  // The header's item count is the next free index, so each new column goes after the others.
  const int count = Header_GetItemCount(ListView_GetHeader(handle_));
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.pszText = const_cast<wchar_t*>(caption.c_str());
  column.cx = width;
  SendMessageW(handle_, LVM_INSERTCOLUMNW, count, reinterpret_cast<LPARAM>(&column));
}

void ListView::SetColumnWidth(int column, int width) {
  ListView_SetColumnWidth(handle_, column, width);
}

void ListView::DeleteAllRows() { ListView_DeleteAllItems(handle_); }

void ListView::AddRow(std::initializer_list<std::wstring> cells) {
  // The row goes in at the current count, so it becomes the last row.
  const int row = RowCount();
  int column = 0;
  for (const std::wstring& text : cells) {
    LVITEMW cell{};
    cell.mask = LVIF_TEXT;
    cell.iItem = row;
    cell.iSubItem = column;
    cell.pszText = const_cast<wchar_t*>(text.c_str());
    // The first cell makes the row; the others are set in it.
    SendMessageW(handle_, column == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, column == 0 ? 0 : row,
                 reinterpret_cast<LPARAM>(&cell));
    ++column;
  }
}

int ListView::RowCount() const { return ListView_GetItemCount(handle_); }

std::wstring ListView::CellText(int row, int column) const {
  wchar_t buffer[kTextLimit] = {};
  LVITEMW cell{};
  cell.iSubItem = column;
  cell.pszText = buffer;
  cell.cchTextMax = kTextLimit;
  SendMessageW(handle_, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&cell));
  // The buffer starts zeroed, so a read that fails returns an empty string.
  return buffer;
}

void ListView::SetCellText(int row, int column, const std::wstring& text) {
  LVITEMW cell{};
  cell.iSubItem = column;
  cell.pszText = const_cast<wchar_t*>(text.c_str());
  SendMessageW(handle_, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&cell));
}

int ListView::SelectedRow() const {
  // Searching from -1 starts at the first row.
  return static_cast<int>(ListView_GetNextItem(handle_, -1, LVNI_SELECTED));
}

void ListView::SelectRow(int row) {
  const UINT state = LVIS_SELECTED | LVIS_FOCUSED;
  ListView_SetItemState(handle_, row, state, state);
  // FALSE asks for the row to be fully visible, not just partly.
  ListView_EnsureVisible(handle_, row, FALSE);
}

RECT ListView::CellBounds(int row, int column) const {
  RECT bounds{};
  // Out-of-range rows get an empty rectangle without asking the control.
  if (row < 0 || row >= RowCount()) return bounds;
  // LVM_GETSUBITEMRECT takes the column in `top` and what to measure in `left`.
  bounds.top = column;
  bounds.left = LVIR_BOUNDS;
  if (!SendMessageW(handle_, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&bounds))) {
    return RECT{};
  }
  // The first column's bounds are the whole row's.
  if (column == 0) bounds.right = bounds.left + ListView_GetColumnWidth(handle_, 0);
  return bounds;
}

bool ListView::CellAt(POINT point, int* row, int* column) const {
  LVHITTESTINFO hit{};
  hit.pt = point;
  // A negative result or iItem means the point lies over no row, for instance below the last one.
  if (SendMessageW(handle_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)) < 0 ||
      hit.iItem < 0) {
    return false;
  }
  *row = hit.iItem;
  *column = hit.iSubItem;
  return true;
}

}  // namespace wincontrols
