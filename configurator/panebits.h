#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QString>
#include <vector>

#include "configurator/paneactions.h"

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

// The key sequence Qt knows `key` by.
QKeySequence KeySequenceOf(PaneKey key);

// The picture of `action`'s tool button, from its pane's action pictures; none for an
// action without a button.
QIcon PictureOf(PaneAction action);

// The order Tab takes through a pane: its filter, its tree, then its toolbar's buttons.
std::vector<QWidget*> PaneTabChain(QLineEdit* filter, NodeTree* tree, QToolBar* toolBar);

// An action with its object name, the menu text of `paneAction` as its caption, its hint
// (tooltip and status tip) and the picture of its tool button.
QAction* MakeAction(QObject* parent, const char* name, PaneAction paneAction);

// MakeAction's action with the key of `paneAction`, which works while the focus is in
// `pane` (its tree, its filter, its buttons); menus that hold the action show the key.
QAction* MakePaneAction(QWidget* pane, const char* name, PaneAction paneAction);

// A field above a tree that narrows the tree to the nodes holding what is typed. Escape
// clears a field that holds text; in an empty field it is the window's.
QLineEdit* MakeFilterField(const char* name, NodeTree* tree);
