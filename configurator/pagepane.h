#pragma once

#include <QWidget>
#include <vector>

#include "configurator/pagetree.h"
#include "configurator/paneactions.h"

class QAction;
class QLineEdit;
class QMenu;
class QToolBar;

// The page side of the window: the two pictures that lead from the cameras to the pages,
// and a group with a filter field, the page tree, its toolbar and its context menu. The
// actions are the pane's; the window connects what they do. Their keys work while the
// focus is in the pane: Insert adds pages, F2 edits, Ctrl+B binds an applet to a camera,
// Ctrl+U unbinds it, Delete takes a page out of the list.
class PagePane : public QWidget {
  Q_OBJECT

 public:
  explicit PagePane(QWidget* parent = nullptr);

  PageTree* tree() const { return tree_; }
  QLineEdit* filter() const { return filter_; }

  // Adds an action of the whole window (Сохранить) at the end of the context menu.
  void AddWindowAction(QAction* action);
  // The pane's controls in the order Tab takes.
  std::vector<QWidget*> TabChain() const;

  QAction* addPages = nullptr;
  QAction* edit = nullptr;
  QAction* bind = nullptr;
  QAction* unbind = nullptr;
  QAction* removePage = nullptr;

  // Asked before the context menu shows: whether the selected applet names a server or
  // a camera, so that it can be unbound.
  std::function<AppletBinding(const PagePlace&)> appletBinding;

 private:
  QAction* ActionOf(PaneAction action) const;
  void PopUpMenu(const QPoint& position);

  std::vector<QAction*> windowActions_;

  QLineEdit* filter_ = nullptr;
  PageTree* tree_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QMenu* menu_ = nullptr;
};
