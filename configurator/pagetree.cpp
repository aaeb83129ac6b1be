#include "configurator/pagetree.h"

#include <QDragEnterEvent>
#include <QDropEvent>

#include "configurator/ansitext.h"
#include "configurator/mydragobject.h"
#include "configurator/pathtext.h"
#include "configurator/pictures.h"

namespace {

void SetImage(TreeNode* node, int image) {
  if (node->imageIndex() == image) return;
  node->setImageIndex(image);
  node->setIcon(0, pictures::PageTreeNode(image));
}

TreeNode* MakeNode(NodeKind kind, const QString& text, int image) {
  auto* node = new TreeNode(TNodeInfo{kind});
  node->setText(0, text);
  node->setFlags(node->flags() | Qt::ItemIsEditable);
  node->setImageIndex(-1);
  SetImage(node, image);
  return node;
}

// Pictures the applet's node as bound or not, with what that means as its tooltip; the
// binding is looked up once for both.
void ShowBinding(const SiteDocument& document, AppletAddress address, TreeNode* node) {
  const Binding binding = document.BindingOf(address);
  SetImage(node, AppletImage(binding));
  if (const QString hint =
          QString::fromStdString(BindingHint(binding, document.applet(address).applet));
      node->toolTip(0) != hint) {
    node->setToolTip(0, hint);
  }
}

}  // namespace

PageTree::PageTree(QWidget* parent) : NodeTree("tvHTML", parent) {
  // Dragging inside the page tree carries no camera, so it binds nothing.
  setDragDropMode(QAbstractItemView::DragDrop);
  setDropIndicatorShown(false);
  SetDragObjectFactory([] { return new TMyDragObject(); });
}

void PageTree::ShowPage(const SiteDocument& document, size_t page) {
  QTreeWidgetItem* node = topLevelItem(static_cast<int>(page));
  if (node == nullptr) return;
  const DocumentPage& shown = document.pages()[page];
  const QString path = PathText(shown.path);
  if (node->data(0, Qt::UserRole).toString() != path) {
    node->setData(0, Qt::UserRole, path);
    node->setText(0, QString::fromStdString(PageNodeText(document, {page, std::nullopt})));
  }
  // A page that could not be read says why, and shows greyed: it has no applets to edit.
  // So does a page another program deleted, which keeps the window's changes on show.
  const QString unread = QString::fromStdString(PageHint(shown));
  if (node->toolTip(0) != unread) {
    node->setToolTip(0, unread);
    node->setForeground(
        0, unread.isEmpty() ? QBrush() : palette().brush(QPalette::Disabled, QPalette::Text));
  }
  for (size_t index = 0; index < shown.applets.size(); ++index) {
    QTreeWidgetItem* applet = node->child(static_cast<int>(index));
    if (applet == nullptr) node->addChild(applet = MakeNode(nkApplet, QString(), -1));
    const QString caption = QString::fromStdString(PageNodeText(document, {page, index}));
    if (applet->text(0) != caption) applet->setText(0, caption);
    ShowBinding(document, {page, index}, AsNode(applet));
  }
  while (node->childCount() > static_cast<int>(shown.applets.size())) {
    delete node->takeChild(node->childCount() - 1);
  }
}

void PageTree::Show(const SiteDocument& document) {
  // The nodes stay where they are and take what their positions hold now, so that the
  // selection, the expansion and an open editor stay too; only nodes past the end go.
  const bool wasEmpty = topLevelItemCount() == 0;
  const size_t count = document.pages().size();
  for (size_t page = 0; page < count; ++page) {
    if (topLevelItem(static_cast<int>(page)) == nullptr) {
      TreeNode* node = MakeNode(nkHtmlPage, QString(), kPageImage);
      addTopLevelItem(node);
      node->setExpanded(true);
    }
    ShowPage(document, page);
  }
  while (topLevelItemCount() > static_cast<int>(count)) {
    delete takeTopLevelItem(topLevelItemCount() - 1);
  }
  if ((wasEmpty || currentItem() == nullptr) && topLevelItemCount() > 0) {
    setCurrentItem(topLevelItem(0));
  }
}

void PageTree::RefreshPictures(const SiteDocument& document) {
  for (int page = 0; page < topLevelItemCount(); ++page) {
    QTreeWidgetItem* node = topLevelItem(page);
    for (int applet = 0; applet < node->childCount(); ++applet) {
      ShowBinding(document, {static_cast<size_t>(page), static_cast<size_t>(applet)},
                  AsNode(node->child(applet)));
    }
  }
}

std::optional<PagePlace> PageTree::PlaceOf(QTreeWidgetItem* item) const {
  const std::optional<Position> position = PositionOf(item);
  if (!position) return std::nullopt;
  return PagePlace{position->root, position->child};
}

std::optional<PagePlace> PageTree::Selected() const { return PlaceOf(currentItem()); }

TreeNode* PageTree::NodeAt(const PagePlace& place) const {
  return AsNode(ItemAt({place.page, place.applet}));
}

void PageTree::dragEnterEvent(QDragEnterEvent* event) {
  event->setAccepted(qobject_cast<const TMyDragObject*>(event->mimeData()) != nullptr);
}

bool PageTree::DropBindsAt(const QMimeData* data, QTreeWidgetItem* node) const {
  const auto* dragged = qobject_cast<const TMyDragObject*>(data);
  return dragged != nullptr &&
         DropBinds({ToAnsi(dragged->Server), ToAnsi(dragged->Sender)}, PlaceOf(node));
}

void PageTree::dragMoveEvent(QDragMoveEvent* event) {
  event->setDropAction(Qt::CopyAction);
  event->setAccepted(DropBindsAt(event->mimeData(), itemAt(event->position().toPoint())));
}

void PageTree::dropEvent(QDropEvent* event) {
  const auto* dragged = qobject_cast<const TMyDragObject*>(event->mimeData());
  QTreeWidgetItem* node = itemAt(event->position().toPoint());
  bool accepted = DropBindsAt(event->mimeData(), node);
  if (accepted) {
    emit CameraDropped(node, dragged->Server, dragged->Sender);
    accepted = currentItem() == node;
  }
  event->setDropAction(Qt::CopyAction);
  event->setAccepted(accepted);
}
