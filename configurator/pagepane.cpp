/*
 * Builds the page side of the window: two decoration pictures beside a group holding the filter
 * field, the page tree and a vertical toolbar, and creates the pane's five actions. The toolbar's
 * buttons come from ToolButtonsOf(Pane::kPages); ActionOf maps each button to one of the pane's
 * actions and ButtonNameOf gives its object name. The context menu is rebuilt on every request
 * from the selected place and, for an applet, the binding that the window's appletBinding callback
 * reports. The window's own actions follow, each after a separator.
 */
#include "configurator/pagepane.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include "configurator/ansitext.h"
#include "configurator/panebits.h"
#include "configurator/pictures.h"
#include "configurator/windowtexts.h"

namespace {

// Only the add and edit buttons get object names; any other action's button gets an empty name.
const char* ButtonNameOf(PaneAction action) {
  switch (action) {
    case PaneAction::kAddPages:
      return "tbBtnOpenHTMLFiles";
    case PaneAction::kEditPageNode:
      return "tbBtnEditApplet";
    default:
      return "";
  }
}

}  // namespace

PagePane::PagePane(QWidget* parent) : QWidget(parent) {
  // Two small pictures lead from the cameras to the pages.
  auto* decorations = new QVBoxLayout;
  decorations->addStretch();
  for (int index = 0; index < 2; ++index) {
    auto* picture = new QLabel;
    picture->setObjectName(index == 0 ? "Image1" : "Image3");
    picture->setPixmap(pictures::Decoration(index));
    picture->setToolTip(
        QStringLiteral("Перетащите камеру из списка слева на апплет страницы "
                       "справа, чтобы привязать её"));
    decorations->addWidget(picture);
  }
  decorations->addStretch();

  tree_ = new PageTree;
  toolBar_ = MakeVerticalToolBar("tbHTML");
  filter_ = MakeFilterField("editHTMLFilter", tree_);
  auto* group = new QGroupBox(FromUtf8(kPagePaneCaption));
  group->setObjectName("GroupBox2");
  auto* groupLayout = new QGridLayout(group);
  groupLayout->addWidget(filter_, 0, 0);
  groupLayout->addWidget(tree_, 1, 0);
  groupLayout->addWidget(toolBar_, 1, 1);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(decorations);
  layout->addWidget(group, 1);

  // The actions must exist before the toolbar loop below, because ActionOf reads these members;
  // built later, the buttons would be given null actions.
  addPages = MakePaneAction(this, "acAddHTMLFiles", PaneAction::kAddPages);
  edit = MakePaneAction(this, "acEditAppletName", PaneAction::kEditPageNode);
  bind = MakePaneAction(this, "acBindApplet", PaneAction::kBind);
  unbind = MakePaneAction(this, "acUnbindApplet", PaneAction::kUnbind);
  removePage = MakePaneAction(this, "acRemoveHTMLFile", PaneAction::kRemovePage);
  for (const ToolButton& button : ToolButtonsOf(Pane::kPages)) {
    AddToolButton(toolBar_, ActionOf(button.action), ButtonNameOf(button.action));
  }

  // Made once and cleared on each popup, so the same menu object serves every request.
  menu_ = new QMenu(this);
  menu_->setObjectName("pmHTML");
  connect(tree_, &QWidget::customContextMenuRequested, this, &PagePane::PopUpMenu);
}

std::vector<QWidget*> PagePane::TabChain() const { return PaneTabChain(filter_, tree_, toolBar_); }

void PagePane::AddWindowAction(QAction* action) { windowActions_.push_back(action); }

// Null for an action the pane does not own.
QAction* PagePane::ActionOf(PaneAction action) const {
  switch (action) {
    case PaneAction::kAddPages:
      return addPages;
    case PaneAction::kEditPageNode:
      return edit;
    case PaneAction::kBind:
      return bind;
    case PaneAction::kUnbind:
      return unbind;
    case PaneAction::kRemovePage:
      return removePage;
    default:
      return nullptr;
  }
}

void PagePane::PopUpMenu(const QPoint& position) {
  // Set on each popup, so the menu follows the window's current font.
  menu_->setFont(window()->font());
  // The menu holds only the items for the selected node: a hidden action would lose its
  // key too, and the keys work whatever the menu showed last.
  const std::optional<PagePlace> selected = tree_->Selected();
  // Falls back to kNamesNothing when nothing is selected, when a page rather than an applet is
  // selected, or when the window has set no appletBinding callback; PageMenu then picks the items
  // from that.
  const AppletBinding binding = selected && selected->applet && appletBinding
                                    ? appletBinding(*selected)
                                    : AppletBinding::kNamesNothing;
  menu_->clear();
  for (const PaneAction action : PageMenu(selected, binding)) menu_->addAction(ActionOf(action));
  // Each window action gets its own separator, so two window actions are shown as two separate
  // groups.
  for (QAction* action : windowActions_) {
    menu_->addSeparator();
    menu_->addAction(action);
  }
  // The signal gives the position in viewport coordinates, both from the mouse and from NodeTree's
  // keyboard position, so it is mapped through the viewport to screen coordinates.
  menu_->popup(tree_->viewport()->mapToGlobal(position));
}
