#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QString>
#include <vector>

class NodeTree;
class QAction;
class QLineEdit;
class QObject;
class QToolBar;
class QWidget;

// The pieces both tree panes are made of.

// A toolbar beside a tree: vertical, small pictures only.
QToolBar* MakeVerticalToolBar(const char* name);

// Adds `action` to `toolBar` as a button named `name` that Tab reaches.
void AddToolButton(QToolBar* toolBar, QAction* action, const char* name);

// Gives `action` the key `key`, which works while the focus is in `pane` (its tree, its
// filter, its buttons); menus that hold the action show the key.
void SetPaneKey(QWidget* pane, QAction* action, const QKeySequence& key);

// The order Tab takes through a pane: its filter, its tree, then its toolbar's buttons.
std::vector<QWidget*> PaneTabChain(QLineEdit* filter, NodeTree* tree, QToolBar* toolBar);

// An action with its object name, caption, hint (tooltip and status tip) and picture.
QAction* MakeAction(QObject* parent, const char* name, const QString& caption, const QString& hint,
                    const QIcon& picture);

// A field above a tree that narrows the tree to the nodes holding what is typed. Escape
// clears a field that holds text; in an empty field it is the window's.
QLineEdit* MakeFilterField(const char* name, NodeTree* tree);
