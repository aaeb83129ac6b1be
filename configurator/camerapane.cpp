#include "configurator/camerapane.h"

#include <QAction>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <algorithm>

#include "configurator/ansitext.h"
#include "configurator/panebits.h"
#include "configurator/windowtexts.h"

namespace {

const char* ButtonNameOf(PaneAction action) {
  switch (action) {
    case PaneAction::kAddServer:
      return "tbBtnAddServer";
    case PaneAction::kAddCamera:
      return "tbBtnAddSender";
    case PaneAction::kEditCameraNode:
      return "tbBtnEdit";
    case PaneAction::kDeleteCameraNode:
      return "tbBtnDelete";
    case PaneAction::kSetAccount:
      return "tbBtnSetAuthentication";
    default:
      return "";
  }
}

}  // namespace

CameraPane::CameraPane(QWidget* parent) : QGroupBox(FromUtf8(kCameraPaneCaption), parent) {
  setObjectName("GroupBox1");
  tree_ = new CameraTree;
  toolBar_ = MakeVerticalToolBar("tbConf");
  filter_ = MakeFilterField("editConfigurationFilter", tree_);
  auto* layout = new QGridLayout(this);
  layout->addWidget(filter_, 0, 0);
  layout->addWidget(tree_, 1, 0);
  layout->addWidget(toolBar_, 1, 1);

  addServer = MakePaneAction(this, "acConfAddServer", PaneAction::kAddServer);
  addCamera = MakePaneAction(this, "acConfAddSender", PaneAction::kAddCamera);
  editAddress = MakePaneAction(this, "acConfEdit", PaneAction::kEditCameraNode);
  remove = MakePaneAction(this, "acConfDelete", PaneAction::kDeleteCameraNode);
  setAccount = MakePaneAction(this, "acSetCredent", PaneAction::kSetAccount);
  // F2 edits whichever node is selected: renameCamera shows the key of editAddress in the
  // menu, and only editAddress takes it, so that the key stays unambiguous.
  renameCamera = MakeAction(this, "acConfEditSender", PaneAction::kEditCameraNode);
  renameCamera->setShortcut(editAddress->shortcut());
  // The tool buttons show only pictures and the hints; the captions of their actions,
  // which name the buttons to accessibility tools, are this window's own.
  editAddress->setText(QStringLiteral("Изменить адрес"));
  remove->setText(QStringLiteral("Удалить "));
  setAccount->setText(QStringLiteral("Указать логин/пароль"));
  BuildToolBar();
  BuildMenu();
}

std::vector<QWidget*> CameraPane::TabChain() const {
  return PaneTabChain(filter_, tree_, toolBar_);
}

QAction* CameraPane::ActionOf(PaneAction action) const {
  switch (action) {
    case PaneAction::kAddServer:
      return addServer;
    case PaneAction::kAddCamera:
      return addCamera;
    case PaneAction::kEditCameraNode:
      return editAddress;
    case PaneAction::kDeleteCameraNode:
      return remove;
    case PaneAction::kSetAccount:
      return setAccount;
    default:
      return nullptr;
  }
}

QWidget* CameraPane::ButtonOf(PaneAction action) const {
  return toolBar_->widgetForAction(ActionOf(action));
}

void CameraPane::BuildToolBar() {
  for (const ToolButton& button : ToolButtonsOf(Pane::kCameras)) {
    AddToolButton(toolBar_, ActionOf(button.action), ButtonNameOf(button.action));
  }
}

void CameraPane::BuildMenu() {
  // Items of their own, so that hiding one leaves the toolbar alone. A server's edit and a
  // camera's are two items, which run the same edit.
  menu_ = new QMenu(this);
  menu_->setObjectName("pmConfiguration");
  const struct {
    QAction* action;
    const char* name;
    PaneAction paneAction;
    MenuNode node;
  } items[] = {
      {addServer, "pmcItemAddServer", PaneAction::kAddServer, MenuNode::kAny},
      {addCamera, "pmcItemAddSnd", PaneAction::kAddCamera, MenuNode::kAny},
      {editAddress, "pmcItemChangeAdress", PaneAction::kEditCameraNode, MenuNode::kServer},
      {renameCamera, "pmcItemRename", PaneAction::kEditCameraNode, MenuNode::kCamera},
      {remove, "pmcItemDelete", PaneAction::kDeleteCameraNode, MenuNode::kAny},
      {setAccount, "pmcItemSetCredent", PaneAction::kSetAccount, MenuNode::kAny},
  };
  for (const auto& item : items) {
    QAction* menuItem =
        menu_->addAction(item.action->icon(), FromUtf8(TextOf(item.paneAction).menuItem));
    menuItem->setObjectName(item.name);
    // The pane's key for the action, shown beside the item; the action takes the key.
    menuItem->setShortcut(item.action->shortcut());
    menuItem->setShortcutContext(Qt::WidgetShortcut);
    connect(menuItem, &QAction::triggered, item.action, &QAction::trigger);
    menuItems_.push_back({menuItem, item.paneAction, item.node});
  }
  ShowMenuItemsFor(std::nullopt);
  connect(tree_, &QWidget::customContextMenuRequested, this, &CameraPane::PopUpMenu);
}

void CameraPane::ShowMenuItemsFor(const std::optional<CameraPlace>& selected) {
  const std::vector<PaneAction> shown = CameraMenu(selected);
  const MenuNode node = !selected          ? MenuNode::kAny
                        : selected->camera ? MenuNode::kCamera
                                           : MenuNode::kServer;
  for (const MenuItem& item : menuItems_) {
    const bool listed = std::find(shown.begin(), shown.end(), item.paneAction) != shown.end();
    const bool forNode = item.node == MenuNode::kAny || item.node == node;
    item.item->setVisible(listed && forNode);
  }
}

void CameraPane::PopUpMenu(const QPoint& position) {
  // A menu is a window of its own: it takes the window's font only when told.
  menu_->setFont(window()->font());
  // With nothing selected every item keeps the visibility it had.
  if (const std::optional<CameraPlace> selected = tree_->Selected()) ShowMenuItemsFor(selected);
  menu_->popup(tree_->viewport()->mapToGlobal(position));
}

void CameraPane::AddWindowAction(QAction* action) {
  menu_->addSeparator();
  menu_->addAction(action);
}

void CameraPane::UpdateActions() {
  const size_t servers = static_cast<size_t>(tree_->topLevelItemCount());
  for (const ToolButton& button : ToolButtonsOf(Pane::kCameras)) {
    // The account's button goes with its action, which EnableAccountFor enables.
    if (button.action == PaneAction::kSetAccount) continue;
    ButtonOf(button.action)
        ->setEnabled(CameraButtonEnabled(button.action, servers, ShownNode::kOther));
  }
}

void CameraPane::EnableAccountFor(ShownNode shown) {
  const size_t servers = static_cast<size_t>(tree_->topLevelItemCount());
  setAccount->setEnabled(CameraButtonEnabled(PaneAction::kSetAccount, servers, shown));
}
