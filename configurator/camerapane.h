#pragma once

#include <QGroupBox>
#include <vector>

#include "configurator/cameratree.h"

class QAction;
class QLineEdit;
class QMenu;
class QToolBar;

// The camera side of the window: a filter field, the camera tree, its toolbar and its
// context menu. The actions are the pane's; the window connects what they do. Their keys
// work while the focus is in the pane: Insert adds a camera, Ctrl+Insert a server, F2
// edits, Delete deletes, Ctrl+L sets the login and password.
class CameraPane : public QGroupBox {
  Q_OBJECT

 public:
  explicit CameraPane(QWidget* parent = nullptr);

  CameraTree* tree() const { return tree_; }
  QLineEdit* filter() const { return filter_; }

  QAction* addServer = nullptr;
  QAction* addCamera = nullptr;
  QAction* editAddress = nullptr;
  QAction* renameCamera = nullptr;
  QAction* remove = nullptr;
  QAction* setAccount = nullptr;

  // Enables the actions that need a server after whether the tree holds one.
  void UpdateActions();
  // Adds an action of the whole window (Сохранить) at the end of the context menu.
  void AddWindowAction(QAction* action);
  // The pane's controls in the order Tab takes.
  std::vector<QWidget*> TabChain() const;

 private:
  void BuildToolBar();
  void BuildMenu();
  void PopUpMenu(const QPoint& position);

  QLineEdit* filter_ = nullptr;
  CameraTree* tree_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QMenu* menu_ = nullptr;
};
