#pragma once

#include <QGroupBox>
#include <optional>
#include <vector>

#include "configurator/cameratree.h"
#include "configurator/paneactions.h"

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

  // Enables the tool buttons that need a server after whether the tree holds one.
  void UpdateActions();
  // Enables the account's action (its button, key and menu item) after the node the
  // property panel shows.
  void EnableAccountFor(ShownNode shown);
  // Adds an action of the whole window (Сохранить) at the end of the context menu.
  void AddWindowAction(QAction* action);
  // The pane's controls in the order Tab takes.
  std::vector<QWidget*> TabChain() const;

 private:
  // The node a menu item is for: a server's edit and a camera's are items of their own.
  enum class MenuNode { kAny, kServer, kCamera };
  struct MenuItem {
    QAction* item;
    PaneAction paneAction;
    MenuNode node;
  };

  QAction* ActionOf(PaneAction action) const;
  QWidget* ButtonOf(PaneAction action) const;
  void BuildToolBar();
  void BuildMenu();
  // Shows the menu items that act on `selected`.
  void ShowMenuItemsFor(const std::optional<CameraPlace>& selected);
  void PopUpMenu(const QPoint& position);

  QLineEdit* filter_ = nullptr;
  CameraTree* tree_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QMenu* menu_ = nullptr;
  std::vector<MenuItem> menuItems_;
};
