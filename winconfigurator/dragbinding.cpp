/*
 * Runs a camera-to-applet drag by hand. Begin captures the mouse, records what was dragged and
 * starts the image-list drag image, and the window then feeds Move and Release with points in its
 * client area. TargetAt maps each point into the page tree and accepts a node only when the
 * dragged camera binds its place; that answer sets the highlight, the cursor and whether Release
 * calls drop_. End undoes the capture, the image and the highlight; Release, Cancel, a capture
 * lost to another window and the destructor all reach it.
 */
#include "winconfigurator/dragbinding.h"

#include <optional>
#include <utility>

#include "winconfigurator/treeplace.h"

DragBinding::DragBinding(HWND window, wincontrols::TreeView* cameraTree,
                         wincontrols::TreeView* pageTree, const SiteDocument* document, Drop drop)
    : window_(window),
      cameraTree_(cameraTree),
      pageTree_(pageTree),
      document_(document),
      drop_(std::move(drop)) {}

void DragBinding::Begin(HTREEITEM item) {
  // A drag still running is ended first, so its capture and image are released before a new one
  // starts.
  End();
  if (item == nullptr) return;
  const TreePlace place = PlaceOfData(cameraTree_->Data(item));
  dragged_ = DragFrom(document_->servers(), CameraPlace{place.root, place.child});
  // A server node carries no camera, so nothing starts and active_ stays false.
  if (!dragged_.CarriesCamera()) return;
  active_ = true;
  // With the capture held, moves and the release still reach the window when the mouse leaves it.
  SetCapture(window_);
  // A tree without pictures makes no drag image; the cursor alone shows the drag then.
  image_ = cameraTree_->CreateDragImage(item);
  POINT cursor;
  GetCursorPos(&cursor);
  ScreenToClient(window_, &cursor);
  // The hot spot is at 0,0, so the image's top-left corner sits on the cursor.
  if (image_ != nullptr && ImageList_BeginDrag(image_, 0, 0, 0)) {
    const POINT at = ImagePoint(cursor);
    ImageList_DragEnter(window_, at.x, at.y);
  }
  // The first Move sets the highlight and the cursor straight away, without waiting for the mouse
  // to move.
  Move(cursor);
}

void DragBinding::Move(POINT windowPoint) {
  if (!active_) return;
  HTREEITEM target = TargetAt(windowPoint);
  // The image is hidden while the tree repaints its highlight, so that none of it stays.
  if (image_ != nullptr) ImageList_DragShowNolock(FALSE);
  // The highlight is set only when the target changes, which spares a repaint on each move over
  // the same node.
  if (pageTree_->DropHighlighted() != target) pageTree_->SetDropHighlight(target);
  if (image_ != nullptr) {
    ImageList_DragShowNolock(TRUE);
    const POINT at = ImagePoint(windowPoint);
    ImageList_DragMove(at.x, at.y);
  }
  SetCursor(LoadCursorW(nullptr, target != nullptr ? IDC_ARROW : IDC_NO));
}

void DragBinding::Release(POINT windowPoint) {
  if (!active_) return;
  HTREEITEM target = TargetAt(windowPoint);
  // Copied before End; the drop runs after End, so the capture, the image and the highlight are
  // gone before the callback changes the trees.
  const DraggedCamera dragged = dragged_;
  End();
  if (target != nullptr) drop_(target, dragged);
}

void DragBinding::OnCaptureChanged(HWND taker) {
  // Losing the mouse to another window cancels the drag; a change in which the window keeps the
  // capture does not.
  if (active_ && taker != window_) End();
}

HTREEITEM DragBinding::TargetAt(POINT windowPoint) const {
  POINT point = windowPoint;
  MapWindowPoints(window_, pageTree_->handle(), &point, 1);
  RECT client;
  GetClientRect(pageTree_->handle(), &client);
  // A point outside the page tree's client area is no target, even where the hit test would find a
  // row.
  if (!PtInRect(&client, point)) return nullptr;
  HTREEITEM item = pageTree_->NodeAt(point);
  if (item == nullptr) return nullptr;
  const TreePlace place = PlaceOfData(pageTree_->Data(item));
  return DropBinds(dragged_, PagePlace{place.root, place.child}) ? item : nullptr;
}

POINT DragBinding::ImagePoint(POINT windowPoint) const {
  POINT point = windowPoint;
  ClientToScreen(window_, &point);
  RECT frame;
  GetWindowRect(window_, &frame);
  return {point.x - frame.left, point.y - frame.top};
}

void DragBinding::End() {
  if (!active_) return;
  // Not active before the mouse is let go, so that the capture's change is no cancel.
  active_ = false;
  if (image_ != nullptr) {
    ImageList_DragLeave(window_);
    ImageList_EndDrag();
    ImageList_Destroy(image_);
    image_ = nullptr;
  }
  pageTree_->SetDropHighlight(nullptr);
  if (GetCapture() == window_) ReleaseCapture();
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}
