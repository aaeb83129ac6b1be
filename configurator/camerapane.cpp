#include "configurator/camerapane.h"

#include <QAction>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>

#include "configurator/ansitext.h"
#include "configurator/panebits.h"
#include "configurator/pictures.h"
#include "configurator/windowtexts.h"

CameraPane::CameraPane(QWidget* parent) : QGroupBox(FromUtf8(kCameraPaneCaption), parent) {
  setObjectName("GroupBox1");
  tree_ = new CameraTree;
  toolBar_ = MakeVerticalToolBar("tbConf");
  filter_ = MakeFilterField("editConfigurationFilter", tree_);
  auto* layout = new QGridLayout(this);
  layout->addWidget(filter_, 0, 0);
  layout->addWidget(tree_, 1, 0);
  layout->addWidget(toolBar_, 1, 1);

  addServer = MakeAction(this, "acConfAddServer", QStringLiteral("Добавить сервер"),
                         QStringLiteral("Добавить видеосервер"), pictures::ConfigurationAction(0));
  editAddress =
      MakeAction(this, "acConfEdit", QStringLiteral("Изменить адрес"),
                 QStringLiteral("Изменить адрес сервера"), pictures::ConfigurationAction(1));
  remove = MakeAction(this, "acConfDelete", QStringLiteral("Удалить "), QStringLiteral("Удалить"),
                      pictures::ConfigurationAction(2));
  addCamera = MakeAction(this, "acConfAddSender", QStringLiteral("Добавить камеру"),
                         QStringLiteral("Добавить камеру"), pictures::ConfigurationAction(3));
  renameCamera =
      MakeAction(this, "acConfEditSender", QStringLiteral("Переименовать"),
                 QStringLiteral("Переименовать камеру"), pictures::ConfigurationAction(1));
  setAccount = MakeAction(this, "acSetCredent", QStringLiteral("Указать логин/пароль"),
                          QStringLiteral("Указать логин/пароль"), pictures::ConfigurationAction(4));
  // F2 edits whichever node is selected: renameCamera shows the key of editAddress in the
  // menu, and only editAddress takes it, so that the key stays unambiguous.
  SetPaneKey(this, addServer, QKeySequence(Qt::CTRL | Qt::Key_Insert));
  SetPaneKey(this, addCamera, QKeySequence(Qt::Key_Insert));
  SetPaneKey(this, editAddress, QKeySequence(Qt::Key_F2));
  SetPaneKey(this, remove, QKeySequence(Qt::Key_Delete));
  SetPaneKey(this, setAccount, QKeySequence(Qt::CTRL | Qt::Key_L));
  renameCamera->setShortcut(editAddress->shortcut());
  BuildToolBar();
  BuildMenu();
}

std::vector<QWidget*> CameraPane::TabChain() const {
  return PaneTabChain(filter_, tree_, toolBar_);
}

void CameraPane::BuildToolBar() {
  // Top to bottom; the edit button has a hint of its own.
  const std::pair<QAction*, const char*> buttons[] = {{addServer, "tbBtnAddServer"},
                                                      {addCamera, "tbBtnAddSender"},
                                                      {editAddress, "tbBtnEdit"},
                                                      {remove, "tbBtnDelete"},
                                                      {setAccount, "tbBtnSetAuthentication"}};
  for (const auto& [action, name] : buttons) AddToolButton(toolBar_, action, name);
  toolBar_->findChild<QWidget*>("tbBtnEdit")->setToolTip(QStringLiteral("Редактировать"));
}

void CameraPane::BuildMenu() {
  // Items of their own, so that hiding one leaves the toolbar alone.
  menu_ = new QMenu(this);
  menu_->setObjectName("pmConfiguration");
  const struct {
    QAction* action;
    const char* name;
    QString caption;
    bool visible;
  } items[] = {
      {addServer, "pmcItemAddServer", QStringLiteral("Добавить сервер"), true},
      {addCamera, "pmcItemAddSnd", QStringLiteral("Добавить камеру"), false},
      {editAddress, "pmcItemChangeAdress", QStringLiteral("Редактировать"), false},
      {renameCamera, "pmcItemRename", QStringLiteral("Редактировать"), false},
      {remove, "pmcItemDelete", QStringLiteral("Удалить"), false},
      {setAccount, "pmcItemSetCredent", QStringLiteral("Указать логин/пароль..."), false},
  };
  for (const auto& item : items) {
    QAction* menuItem = menu_->addAction(item.action->icon(), item.caption);
    menuItem->setObjectName(item.name);
    menuItem->setVisible(item.visible);
    // The pane's key for the action, shown beside the item; the action takes the key.
    menuItem->setShortcut(item.action->shortcut());
    menuItem->setShortcutContext(Qt::WidgetShortcut);
    connect(menuItem, &QAction::triggered, item.action, &QAction::trigger);
  }
  connect(tree_, &QWidget::customContextMenuRequested, this, &CameraPane::PopUpMenu);
}

void CameraPane::PopUpMenu(const QPoint& position) {
  // A menu is a window of its own: it takes the window's font only when told.
  menu_->setFont(window()->font());
  // With nothing selected every item keeps the visibility it had.
  if (const std::optional<CameraPlace> selected = tree_->Selected()) {
    const bool server = !selected->camera;
    for (const char* name :
         {"pmcItemAddServer", "pmcItemAddSnd", "pmcItemChangeAdress", "pmcItemSetCredent"}) {
      menu_->findChild<QAction*>(name)->setVisible(server);
    }
    menu_->findChild<QAction*>("pmcItemRename")->setVisible(!server);
    menu_->findChild<QAction*>("pmcItemDelete")->setVisible(true);
  }
  menu_->popup(tree_->viewport()->mapToGlobal(position));
}

void CameraPane::AddWindowAction(QAction* action) {
  menu_->addSeparator();
  menu_->addAction(action);
}

void CameraPane::UpdateActions() {
  const bool anyServer = tree_->topLevelItemCount() > 0;
  for (const char* name : {"tbBtnEdit", "tbBtnDelete", "tbBtnAddSender"}) {
    toolBar_->findChild<QWidget*>(name)->setEnabled(anyServer);
  }
  toolBar_->findChild<QWidget*>("tbBtnAddServer")->setEnabled(true);
}
