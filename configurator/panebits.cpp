/*
 * Builds the widgets and actions that both tree panes share: a vertical toolbar whose buttons Tab
 * reaches, actions that carry a pane action's text, picture and key, and a filter field wired to
 * the tree's filter. Key and picture come from the tables of paneactions, so an action's shortcut,
 * menu text and tool-button picture all follow from its PaneAction. A shortcut is scoped to the
 * pane widget, which must hold the action for the key to fire.
 */
#include "configurator/panebits.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolBar>

#include "configurator/ansitext.h"
#include "configurator/nodetree.h"
#include "configurator/pictures.h"
#include "configurator/windowtexts.h"

namespace {

// The filter field: Escape empties it first; only an empty field lets the window have
// the key (which closes it).
class FilterField : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  // Escape comes first as a ShortcutOverride and then as a KeyPress; both are taken only while the
  // field holds text, so an empty field lets the window have the key.
  bool event(QEvent* event) override {
    const bool escapeClears =
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel) && !text().isEmpty();
    if (!escapeClears) return QLineEdit::event(event);
    // Taking the override keeps the window's Escape shortcut from firing; the key press
    // that follows clears.
    if (event->type() == QEvent::KeyPress) clear();
    event->accept();
    // Returning true marks the event handled, so QLineEdit never processes this Escape itself.
    return true;
  }
};

}  // namespace

// Made without a parent; the icon size matches the smallest size the pictures are painted at.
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
  // The button widget exists only once addAction has made it for the action.
  QWidget* button = toolBar->widgetForAction(action);
  button->setObjectName(name);
  // Tab focus only: clicking a button leaves the focus in the tree or the filter.
  button->setFocusPolicy(Qt::TabFocus);
}

QKeySequence KeySequenceOf(PaneKey key) {
  switch (key) {
    case PaneKey::kInsert:
      return QKeySequence(Qt::Key_Insert);
    case PaneKey::kControlInsert:
      return QKeySequence(Qt::CTRL | Qt::Key_Insert);
    case PaneKey::kDelete:
      return QKeySequence(Qt::Key_Delete);
    case PaneKey::kF2:
      return QKeySequence(Qt::Key_F2);
    case PaneKey::kControlL:
      return QKeySequence(Qt::CTRL | Qt::Key_L);
    case PaneKey::kControlB:
      return QKeySequence(Qt::CTRL | Qt::Key_B);
    case PaneKey::kControlU:
      return QKeySequence(Qt::CTRL | Qt::Key_U);
  }
  // Reached only for a value outside the enum; an empty sequence sets no shortcut.
  return QKeySequence();
}

// The pane whose button list holds the action picks the picture set; actions with no button, such
// as kBind, kUnbind and kRemovePage, get a null icon.
QIcon PictureOf(PaneAction action) {
  for (const Pane pane : {Pane::kCameras, Pane::kPages}) {
    for (const ToolButton& button : ToolButtonsOf(pane)) {
      if (button.action != action) continue;
      return pane == Pane::kCameras ? pictures::ConfigurationAction(button.picture)
                                    : pictures::PageAction(button.picture);
    }
  }
  return QIcon();
}

// Buttons follow the toolbar's action order; an action without a widget is left out of the chain.
std::vector<QWidget*> PaneTabChain(QLineEdit* filter, NodeTree* tree, QToolBar* toolBar) {
  std::vector<QWidget*> chain{filter, tree};
  for (QAction* action : toolBar->actions()) {
    if (QWidget* button = toolBar->widgetForAction(action)) chain.push_back(button);
  }
  return chain;
}

// The hint serves as both tooltip and status tip; the UTF-8 texts go through FromUtf8.
QAction* MakeAction(QObject* parent, const char* name, PaneAction paneAction) {
  const PaneActionText text = TextOf(paneAction);
  auto* action = new QAction(PictureOf(paneAction), FromUtf8(text.menuItem), parent);
  action->setObjectName(name);
  action->setToolTip(FromUtf8(text.hint));
  action->setStatusTip(FromUtf8(text.hint));
  return action;
}

QAction* MakePaneAction(QWidget* pane, const char* name, PaneAction paneAction) {
  QAction* action = MakeAction(pane, name, paneAction);
  // Only an action with a key is added to the pane, since Qt fires a shortcut only for an action a
  // widget holds; WidgetWithChildrenShortcut limits it to focus inside the pane, so the keys both
  // panes use do not clash.
  if (const std::optional<PaneKey> key = KeyOf(paneAction)) {
    action->setShortcut(KeySequenceOf(*key));
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    pane->addAction(action);
  }
  return action;
}

// Every change of the text, the clear on Escape and the clear button included, filters the tree
// again through NodeTree::Filter.
QLineEdit* MakeFilterField(const char* name, NodeTree* tree) {
  auto* field = new FilterField;
  field->setObjectName(name);
  field->setPlaceholderText(FromUtf8(kFilterHint));
  field->setClearButtonEnabled(true);
  QObject::connect(field, &QLineEdit::textChanged, tree, &NodeTree::Filter);
  return field;
}
