#pragma once

#include <QPoint>
#include <optional>
#include <vector>

#include "configurator/cameraeditor.h"
#include "configurator/nodeinfo.h"
#include "configurator/nodetree.h"
#include "configurator/treepictures.h"
#include "site/confstore.h"

class TMyDragObject;

// Picture indexes of the camera tree's nodes.

// The camera tree: video servers as roots, their cameras as children, in the order of
// the server list it shows. A drag from it carries the camera under the pointer.
class CameraTree : public NodeTree {
  Q_OBJECT

 public:
  explicit CameraTree(QWidget* parent = nullptr);

  // Shows `servers`: the node at each position takes that server's or camera's text and
  // picture, so the selection and the expansion stay by position; nodes past the end go,
  // new ones come expanded. A tree filled from empty selects its first server.
  void Show(const std::vector<TConfServer>& servers);

  std::optional<CameraPlace> Selected() const;
  std::optional<CameraPlace> PlaceOf(QTreeWidgetItem* item) const;
  TreeNode* NodeAt(const CameraPlace& place) const;

  // What a drag started now carries: the camera under the last pointer position, or
  // nothing useful when that is no camera.
  TMyDragObject* StartDrag() const;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QPoint lastPointerPosition_;  // in the viewport's coordinates
  // The servers shown, the document's, which outlive the tree's drags.
  const std::vector<TConfServer>* shown_ = nullptr;
};
