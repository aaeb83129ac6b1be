/*
 * Wraps the common tree-view control. Each node is inserted with a caption, one image used both
 * selected and unselected, and an LPARAM its owner uses to recognise the node again. Reads go
 * through TVM_GETITEMW with TVIF_HANDLE naming the node, so each getter fills only the fields its
 * mask asks for. FindData walks the roots and their direct children, which matches the two-level
 * trees its callers build. The rest wraps hit testing, drop highlighting, label editing and drag
 * images for the window's drag and rename code.
 */
#include "winconfigurator/controls/treeview.h"

namespace wincontrols {

namespace {

// Longer captions are cut when read back; no node of the configurator comes close.
constexpr int kTextLimit = 1024;

}  // namespace

bool TreeView::Create(HWND parent, int id) {
  // TVS_EDITLABELS allows captions to be edited in place, TVS_INFOTIP makes the tree ask its
  // parent for tooltips, and TVS_SHOWSELALWAYS keeps the selection visible after the focus leaves.
  return CreateChild(WC_TREEVIEWW, L"",
                     WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                         TVS_SHOWSELALWAYS | TVS_INFOTIP | TVS_EDITLABELS,
                     WS_EX_CLIENTEDGE, parent, id);
}

void TreeView::SetImageList(HIMAGELIST images) {
  TreeView_SetImageList(handle_, images, TVSIL_NORMAL);
}

void TreeView::DeleteAll() { TreeView_DeleteAllItems(handle_); }

HTREEITEM TreeView::Add(HTREEITEM parent, const std::wstring& text, int image, LPARAM data) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  // TVI_LAST keeps the caller's order: nodes show in the order they are added.
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  // The control copies the caption during the call; the cast only fits the non-const field of the
  // structure.
  insert.item.pszText = const_cast<wchar_t*>(text.c_str());
  insert.item.iImage = image;
  // The same index for both states keeps a node's picture unchanged when it is selected.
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
  // A failed read returns 0, the same value a node with data 0 returns.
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
  // A failed read gives an empty string. The control may point pszText at its own storage instead
  // of filling buffer, so the result is read from pszText.
  if (!SendMessageW(handle_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&node))) return {};
  return node.pszText;
}

size_t TreeView::Count() const { return TreeView_GetCount(handle_); }

void TreeView::SetItemImage(HTREEITEM item, int image) {
  TVITEMW node{};
  node.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
  node.hItem = item;
  node.iImage = image;
  node.iSelectedImage = image;
  SendMessageW(handle_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&node));
}

HTREEITEM TreeView::FindData(LPARAM data) const {
  // The trees hold roots with children, no deeper.
  for (HTREEITEM root = FirstRoot(); root != nullptr; root = Next(root, TVGN_NEXT)) {
    if (Data(root) == data) return root;
    for (HTREEITEM child = Next(root, TVGN_CHILD); child != nullptr;
         child = Next(child, TVGN_NEXT)) {
      if (Data(child) == data) return child;
    }
  }
  return nullptr;
}

void TreeView::EditLabel(HTREEITEM item) {
  SendMessageW(handle_, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item));
}

RECT TreeView::LabelBounds(HTREEITEM item) const {
  RECT bounds{};
  // TRUE asks for the caption's rectangle alone, not the whole row.
  TreeView_GetItemRect(handle_, item, &bounds, TRUE);
  return bounds;
}

HTREEITEM TreeView::NodeAt(POINT clientPoint) const {
  TVHITTESTINFO test{};
  test.pt = clientPoint;
  HTREEITEM item = TreeView_HitTest(handle_, &test);
  // TVHT_ONITEM covers the icon and the caption only, so a point on the indent, the expand button
  // or right of the caption yields nullptr even though the hit test found a row.
  return (test.flags & TVHT_ONITEM) != 0 ? item : nullptr;
}

void TreeView::SetDropHighlight(HTREEITEM item) { TreeView_SelectDropTarget(handle_, item); }

HIMAGELIST TreeView::CreateDragImage(HTREEITEM item) const {
  return TreeView_CreateDragImage(handle_, item);
}

}  // namespace wincontrols
