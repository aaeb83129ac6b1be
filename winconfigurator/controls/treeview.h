#pragma once

#include <windows.h>
// The common controls' declarations need the types of windows.h first.
#include <commctrl.h>

#include "winconfigurator/controls/window.h"

namespace wincontrols {

// A tree of captioned nodes, each carrying a number for its owner (LPARAM) and an image
// index into the tree's image list; a selection change reaches the parent as
// WM_NOTIFY TVN_SELCHANGEDW. A caption is edited in place once the parent allows it
// (TVN_BEGINLABELEDITW, TVN_ENDLABELEDITW).
class TreeView : public Window {
 public:
  bool Create(HWND parent, int id);

  // The pictures of the nodes, owned by the caller; nullptr shows none.
  void SetImageList(HIMAGELIST images);
  void DeleteAll();
  // Appends a node under `parent` (TVI_ROOT for a top-level one).
  HTREEITEM Add(HTREEITEM parent, const std::wstring& text, int image, LPARAM data);
  void Expand(HTREEITEM item);
  void Select(HTREEITEM item);
  // The selected node, or nullptr.
  HTREEITEM Selected() const;
  HTREEITEM FirstRoot() const { return Next(nullptr, TVGN_ROOT); }
  // The node in `relation` (TVGN_CHILD, TVGN_NEXT, ...) to `item`, or nullptr.
  HTREEITEM Next(HTREEITEM item, UINT relation) const;
  LPARAM Data(HTREEITEM item) const;
  std::wstring ItemText(HTREEITEM item) const;
  size_t Count() const;
  void SetItemImage(HTREEITEM item, int image);
  // The node whose number is `data`, or nullptr.
  HTREEITEM FindData(LPARAM data) const;

  // Opens the caption's editor on `item`; the parent is asked first.
  void EditLabel(HTREEITEM item);
  // The caption's editor while one is open, else nullptr.
  HWND LabelEditor() const { return TreeView_GetEditControl(handle_); }
  // The node's caption, in the tree's client pixels.
  RECT LabelBounds(HTREEITEM item) const;
  // The node at `clientPoint`, on its caption or picture; nullptr elsewhere.
  HTREEITEM NodeAt(POINT clientPoint) const;
  // Marks `item` as the target of a drag (nullptr: none).
  void SetDropHighlight(HTREEITEM item);
  HTREEITEM DropHighlighted() const { return Next(nullptr, TVGN_DROPHILITE); }
  // A picture of `item` to drag, owned by the caller; nullptr when the tree has no
  // pictures.
  HIMAGELIST CreateDragImage(HTREEITEM item) const;
};

}  // namespace wincontrols
