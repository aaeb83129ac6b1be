#pragma once

#include <optional>
#include <vector>

#include "configurator/nodeinfo.h"
#include "configurator/nodetree.h"
#include "configurator/sitedocument.h"
#include "configurator/treenodes.h"
#include "configurator/treepictures.h"

// The page tree: the document's pages as roots, the applets of this system in each page
// as children, in the document's order. A camera dragged from the camera tree may be
// dropped on an applet.
class PageTree : public NodeTree {
  Q_OBJECT

 public:
  explicit PageTree(QWidget* parent = nullptr);

  // Shows the document's pages: the node at each position takes that page's or applet's
  // caption and picture, so the selection and the expansion stay by position; nodes
  // past the end go, new ones come expanded. A tree filled from empty selects its first
  // page.
  void Show(const SiteDocument& document);
  // The same for page `page` alone, whose node must exist.
  void ShowPage(const SiteDocument& document, size_t page);
  // Pictures every applet as bound or unbound after the document's servers.
  void RefreshPictures(const SiteDocument& document);

  std::optional<PagePlace> Selected() const;
  std::optional<PagePlace> PlaceOf(QTreeWidgetItem* item) const;
  TreeNode* NodeAt(const PagePlace& place) const;

 signals:
  // A camera of the camera tree was dropped on an applet node. The drop counts as taken
  // when the applet is the selected node once the signal has been handled.
  void CameraDropped(QTreeWidgetItem* applet, const QString& server, const QString& camera);

 protected:
  // Whether what is dragged, dropped on `node`, binds it.
  bool DropBindsAt(const QMimeData* data, QTreeWidgetItem* node) const;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};
