#include "configurator/panebits.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolBar>

#include "configurator/ansitext.h"
#include "configurator/nodetree.h"
#include "configurator/windowtexts.h"

namespace {

// The filter field: Escape empties it first; only an empty field lets the window have
// the key (which closes it).
class FilterField : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  bool event(QEvent* event) override {
    const bool escapeClears =
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel) && !text().isEmpty();
    if (!escapeClears) return QLineEdit::event(event);
    // Taking the override keeps the window's Escape shortcut from firing; the key press
    // that follows clears.
    if (event->type() == QEvent::KeyPress) clear();
    event->accept();
    return true;
  }
};

}  // namespace

QToolBar* MakeVerticalToolBar(const char* name) {
  auto* toolBar = new QToolBar;
  toolBar->setObjectName(name);
  toolBar->setOrientation(Qt::Vertical);
  toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolBar->setIconSize(QSize(16, 16));
  return toolBar;
}

void AddToolButton(QToolBar* toolBar, QAction* action, const char* name) {
  toolBar->addAction(action);
  QWidget* button = toolBar->widgetForAction(action);
  button->setObjectName(name);
  button->setFocusPolicy(Qt::TabFocus);
}

void SetPaneKey(QWidget* pane, QAction* action, const QKeySequence& key) {
  action->setShortcut(key);
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  pane->addAction(action);
}

std::vector<QWidget*> PaneTabChain(QLineEdit* filter, NodeTree* tree, QToolBar* toolBar) {
  std::vector<QWidget*> chain{filter, tree};
  for (QAction* action : toolBar->actions()) {
    if (QWidget* button = toolBar->widgetForAction(action)) chain.push_back(button);
  }
  return chain;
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
  auto* field = new FilterField;
  field->setObjectName(name);
  field->setPlaceholderText(FromUtf8(kFilterHint));
  field->setClearButtonEnabled(true);
  QObject::connect(field, &QLineEdit::textChanged, tree, &NodeTree::Filter);
  return field;
}
