#include "configurator/panebits.h"

#include <QAction>
#include <QLineEdit>
#include <QToolBar>

#include "configurator/nodetree.h"

QToolBar* MakeVerticalToolBar(const char* name) {
  auto* toolBar = new QToolBar;
  toolBar->setObjectName(name);
  toolBar->setOrientation(Qt::Vertical);
  toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolBar->setIconSize(QSize(16, 16));
  return toolBar;
}

QAction* MakeAction(QObject* parent, const char* name, const QString& caption, const QString& hint,
                    const QIcon& picture) {
  auto* action = new QAction(picture, caption, parent);
  action->setObjectName(name);
  action->setToolTip(hint);
  action->setStatusTip(hint);
  return action;
}

QLineEdit* MakeFilterField(const char* name, NodeTree* tree) {
  auto* field = new QLineEdit;
  field->setObjectName(name);
  field->setPlaceholderText(QStringLiteral("Фильтр"));
  field->setClearButtonEnabled(true);
  QObject::connect(field, &QLineEdit::textChanged, tree, &NodeTree::Filter);
  return field;
}
