#pragma once

#include <QWidget>

#include "configurator/pagetree.h"

class QAction;
class QLineEdit;
class QMenu;
class QToolBar;

// The page side of the window: the two pictures that lead from the cameras to the pages,
// and a group with a filter field, the page tree, its toolbar and its context menu. The
// actions are the pane's; the window connects what they do.
class PagePane : public QWidget {
  Q_OBJECT

 public:
  explicit PagePane(QWidget* parent = nullptr);

  PageTree* tree() const { return tree_; }
  QLineEdit* filter() const { return filter_; }

  // Adds an action of the whole window (Сохранить) at the end of the context menu.
  void AddWindowAction(QAction* action);

  QAction* addPages = nullptr;
  QAction* edit = nullptr;
  QAction* bind = nullptr;
  QAction* unbind = nullptr;
  QAction* removePage = nullptr;

  // Asked before the context menu shows: whether the selected applet names a server or
  // a camera, so that it can be unbound.
  std::function<bool(const PagePlace&)> appletIsBound;

 protected:
  // F2 edits the selected applet's name, Delete takes the selected page out of the list.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PopUpMenu(const QPoint& position);

  QLineEdit* filter_ = nullptr;
  PageTree* tree_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QMenu* menu_ = nullptr;
};
