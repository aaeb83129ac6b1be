#include "configurator/cameratree.h"

#include <QMouseEvent>

#include "configurator/ansitext.h"
#include "configurator/mydragobject.h"
#include "configurator/pictures.h"
#include "configurator/treenodes.h"
#include "configurator/treepictures.h"

namespace {

TreeNode* MakeNode(NodeKind kind, const QString& text, int image) {
  auto* node = new TreeNode(TNodeInfo{kind});
  node->setText(0, text);
  node->setFlags(node->flags() | Qt::ItemIsEditable);
  node->setImageIndex(image);
  return node;
}

// Gives `node` `text` and the picture `image`, touching only what differs.
void Update(TreeNode* node, const QString& text, int image) {
  if (node->text(0) != text) node->setText(0, text);
  if (node->imageIndex() != image) {
    node->setImageIndex(image);
    node->setIcon(0, pictures::CameraTreeNode(image));
    node->setToolTip(0,
                     QString::fromStdString(CameraTreeHint(static_cast<CameraTreeImage>(image))));
  }
}

}  // namespace

CameraTree::CameraTree(QWidget* parent) : NodeTree("tvConfiguration", parent) {
  setDragDropMode(QAbstractItemView::DragOnly);
  viewport()->setMouseTracking(true);
  SetDragObjectFactory([this] { return StartDrag(); });
}

void CameraTree::Show(const std::vector<TConfServer>& servers) {
  // The nodes stay where they are and take the texts and pictures of their positions, so
  // that the selection, the expansion and an open editor stay too; only nodes past the
  // list's end go.
  shown_ = &servers;
  const bool wasEmpty = topLevelItemCount() == 0;
  for (size_t position = 0; position < servers.size(); ++position) {
    const TConfServer& server = servers[position];
    QTreeWidgetItem* node = topLevelItem(static_cast<int>(position));
    if (node == nullptr) {
      node = MakeNode(nkServer, QString(), -1);
      addTopLevelItem(node);
      node->setExpanded(true);
    }
    Update(AsNode(node), QString::fromStdString(CameraNodeText(servers, {position, std::nullopt})),
           ServerImage(server));
    for (size_t camera = 0; camera < server.Senders.size(); ++camera) {
      QTreeWidgetItem* child = node->child(static_cast<int>(camera));
      if (child == nullptr) node->addChild(child = MakeNode(nkSender, QString(), -1));
      Update(AsNode(child), QString::fromStdString(CameraNodeText(servers, {position, camera})),
             kCameraImage);
    }
    while (node->childCount() > static_cast<int>(server.Senders.size())) {
      delete node->takeChild(node->childCount() - 1);
    }
  }
  while (topLevelItemCount() > static_cast<int>(servers.size())) {
    delete takeTopLevelItem(topLevelItemCount() - 1);
  }
  // A tree filled anew selects its first server.
  if ((wasEmpty || currentItem() == nullptr) && topLevelItemCount() > 0) {
    setCurrentItem(topLevelItem(0));
  }
}

std::optional<CameraPlace> CameraTree::PlaceOf(QTreeWidgetItem* item) const {
  const std::optional<Position> position = PositionOf(item);
  if (!position) return std::nullopt;
  return CameraPlace{position->root, position->child};
}

std::optional<CameraPlace> CameraTree::Selected() const { return PlaceOf(currentItem()); }

TreeNode* CameraTree::NodeAt(const CameraPlace& place) const {
  return AsNode(ItemAt({place.server, place.camera}));
}

TMyDragObject* CameraTree::StartDrag() const {
  // The node under the pointer now, not where the button went down.
  if (shown_ == nullptr) return new TMyDragObject();
  const DraggedCamera dragged = DragFrom(*shown_, PlaceOf(itemAt(lastPointerPosition_)));
  return new TMyDragObject(FromAnsi(dragged.server), FromAnsi(dragged.camera));
}

void CameraTree::mouseMoveEvent(QMouseEvent* event) {
  lastPointerPosition_ = event->position().toPoint();
  NodeTree::mouseMoveEvent(event);
}
