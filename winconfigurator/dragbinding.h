#pragma once

#include <windows.h>
// The common controls' declarations need the types of windows.h first.
#include <commctrl.h>

#include <functional>

#include "configurator/sitedocument.h"
#include "configurator/treenodes.h"
#include "winconfigurator/controls/treeview.h"

// A camera dragged from the camera tree onto an applet of the page tree, which binds the
// applet. The window holds the mouse while the drag lasts and hands its moves and its
// release here, in its client pixels; the applet under the mouse that the camera would
// bind shows the drop highlight, anywhere else the cursor says no. Escape, or the
// mouse taken elsewhere, cancels.
class DragBinding {
 public:
  // Called on a drop that binds: the page tree's node and what was dragged.
  using Drop = std::function<void(HTREEITEM applet, const DraggedCamera& camera)>;

  // The window, the trees and the document must outlive the drag.
  DragBinding(HWND window, wincontrols::TreeView* cameraTree, wincontrols::TreeView* pageTree,
              const SiteDocument* document, Drop drop);
  ~DragBinding() { End(); }
  DragBinding(const DragBinding&) = delete;
  DragBinding& operator=(const DragBinding&) = delete;

  // Starts dragging the camera tree's node `item`; a server starts nothing.
  void Begin(HTREEITEM item);
  void Move(POINT windowPoint);
  void Release(POINT windowPoint);
  void Cancel() { End(); }
  // The window lost the mouse to `taker`.
  void OnCaptureChanged(HWND taker);
  bool active() const { return active_; }

 private:
  // The applet at `windowPoint` that the dragged camera binds, or nullptr.
  HTREEITEM TargetAt(POINT windowPoint) const;
  // Where the drag image goes: relative to the window's frame, as ImageList_DragMove takes it.
  POINT ImagePoint(POINT windowPoint) const;
  void End();

  HWND window_;
  wincontrols::TreeView* cameraTree_;
  wincontrols::TreeView* pageTree_;
  const SiteDocument* document_;
  Drop drop_;
  bool active_ = false;
  DraggedCamera dragged_;
  HIMAGELIST image_ = nullptr;
};
