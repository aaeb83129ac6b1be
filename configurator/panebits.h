#pragma once

#include <QIcon>
#include <QString>

class NodeTree;
class QAction;
class QLineEdit;
class QObject;
class QToolBar;

// The pieces both tree panes are made of.

// A toolbar beside a tree: vertical, small pictures only.
QToolBar* MakeVerticalToolBar(const char* name);

// An action with its object name, caption, hint (tooltip and status tip) and picture.
QAction* MakeAction(QObject* parent, const char* name, const QString& caption, const QString& hint,
                    const QIcon& picture);

// A field above a tree that narrows the tree to the nodes holding what is typed.
QLineEdit* MakeFilterField(const char* name, NodeTree* tree);
