#include "winconfigurator/controls/treeview.h"

namespace wincontrols {

namespace {

// Longer captions are cut when read back; no node of the configurator comes close.
constexpr int kTextLimit = 1024;

}  // namespace

bool TreeView::Create(HWND parent, int id) {
  return CreateChild(WC_TREEVIEWW, L"",
                     WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                         TVS_SHOWSELALWAYS | TVS_INFOTIP,
                     WS_EX_CLIENTEDGE, parent, id);
}

void TreeView::SetImageList(HIMAGELIST images) {
  TreeView_SetImageList(handle_, images, TVSIL_NORMAL);
}

void TreeView::DeleteAll() { TreeView_DeleteAllItems(handle_); }

HTREEITEM TreeView::Add(HTREEITEM parent, const std::wstring& text, int image, LPARAM data) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  insert.item.pszText = const_cast<wchar_t*>(text.c_str());
  insert.item.iImage = image;
  insert.item.iSelectedImage = image;
  insert.item.lParam = data;
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(handle_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

void TreeView::Expand(HTREEITEM item) { TreeView_Expand(handle_, item, TVE_EXPAND); }

void TreeView::Select(HTREEITEM item) { TreeView_SelectItem(handle_, item); }

HTREEITEM TreeView::Selected() const { return TreeView_GetSelection(handle_); }

HTREEITEM TreeView::Next(HTREEITEM item, UINT relation) const {
  return TreeView_GetNextItem(handle_, item, relation);
}

LPARAM TreeView::Data(HTREEITEM item) const {
  TVITEMW node{};
  node.mask = TVIF_PARAM | TVIF_HANDLE;
  node.hItem = item;
  if (!SendMessageW(handle_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&node))) return 0;
  return node.lParam;
}

std::wstring TreeView::ItemText(HTREEITEM item) const {
  wchar_t buffer[kTextLimit] = {};
  TVITEMW node{};
  node.mask = TVIF_TEXT | TVIF_HANDLE;
  node.hItem = item;
  node.pszText = buffer;
  node.cchTextMax = kTextLimit;
  if (!SendMessageW(handle_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&node))) return {};
  return node.pszText;
}

size_t TreeView::Count() const { return TreeView_GetCount(handle_); }

}  // namespace wincontrols
