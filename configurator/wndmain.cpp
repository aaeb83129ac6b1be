#include "configurator/wndmain.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "configurator/confstore.h"
#include "configurator/formfont.h"
#include "configurator/pictures.h"
#include "configurator/wndabout.h"
#include "configurator/wndcredentials.h"

namespace {

const QString kCaption = QStringLiteral("Конфигуратор веб-трансляции ZORIVEX");
const QString kExplanation = QStringLiteral(
    " Данная утилита предназначена для настройки веб - трансляции ZORIVEX. Выберите доступную "
    "камеру и перетаскиванием назначьте камеру для видеоокна на интернет странице.");
const QString kErrorCaption = QStringLiteral("Ошибка");

// Ends in-place editing of a label by asking the window for the final text, which may
// be the node's old one when the new text is refused.
class LabelDelegate : public QStyledItemDelegate {
 public:
  using EditedHandler = std::function<QString(TreeNode*, const QString&)>;
  LabelDelegate(QTreeWidget* tree, EditedHandler edited)
      : QStyledItemDelegate(tree), tree_(tree), edited_(std::move(edited)) {}

  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    TreeNode* node = AsNode(tree_->itemFromIndex(index));
    if (line == nullptr || node == nullptr) return;
    model->setData(index, edited_(node, line->text()), Qt::EditRole);
  }

 private:
  QTreeWidget* tree_;
  EditedHandler edited_;
};

QTreeWidget* MakeTree(const char* name) {
  auto* tree = new QTreeWidget;
  tree->setObjectName(name);
  tree->setHeaderHidden(true);
  tree->setIndentation(19);
  tree->setColumnCount(1);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  tree->setEditTriggers(QAbstractItemView::SelectedClicked);
  tree->setContextMenuPolicy(Qt::CustomContextMenu);
  return tree;
}

QToolBar* MakeVerticalToolBar(const char* name) {
  auto* toolBar = new QToolBar;
  toolBar->setObjectName(name);
  toolBar->setOrientation(Qt::Vertical);
  toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolBar->setIconSize(QSize(16, 16));
  return toolBar;
}

QAction* MakeAction(QObject* parent, const char* name, const QString& caption, const QString& hint,
                    int picture) {
  auto* action = new QAction(pictures::ConfigurationAction(picture), caption, parent);
  action->setObjectName(name);
  action->setToolTip(hint);
  action->setStatusTip(hint);
  return action;
}

}  // namespace

TwndMain::TwndMain(QString webRoot, QString configurationDirectory, QWidget* parent)
    : QWidget(parent),
      webRoot_(std::move(webRoot)),
      configurationDirectory_(std::move(configurationDirectory)),
      messages_(std::make_unique<MessageBoxSeam>()),
      runDialog_([](QDialog& dialog) { return dialog.exec(); }) {
  setObjectName("wndMain");
  setWindowTitle(kCaption);
  setWindowIcon(pictures::ProgramIcon());
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(FormFont(font()));
  BuildLayout();
  BuildCameraTreeActions();
  wndCredentials_ = new TwndCredentials(this);
  wndCredentials_->hide();
}

TwndMain::~TwndMain() = default;

void TwndMain::SetMessageSeam(std::unique_ptr<MessageSeam> seam) { messages_ = std::move(seam); }

void TwndMain::SetDialogRunner(std::function<int(QDialog&)> runner) {
  runDialog_ = std::move(runner);
}

void TwndMain::BuildLayout() {
  setFixedWidth(550);
  resize(550, 580);
  setMinimumHeight(420);

  auto* header = new QFrame;
  header->setObjectName("Panel1");
  header->setFixedHeight(67);
  header->setFrameShape(QFrame::StyledPanel);
  header->setAutoFillBackground(true);
  QPalette white = header->palette();
  white.setColor(QPalette::Window, Qt::white);
  header->setPalette(white);
  auto* headerPicture = new QLabel;
  headerPicture->setObjectName("Image2");
  headerPicture->setPixmap(pictures::HeaderPicture());
  headerPicture->setFixedSize(169, 67);
  auto* explanation = new QLabel(kExplanation);
  explanation->setObjectName("lblName");
  explanation->setWordWrap(true);
  QFont bold = explanation->font();
  bold.setBold(true);
  explanation->setFont(bold);
  auto* headerLayout = new QHBoxLayout(header);
  headerLayout->setContentsMargins(0, 0, 6, 0);
  headerLayout->addWidget(headerPicture);
  headerLayout->addWidget(explanation, 1);

  // The camera tree and its toolbar.
  tvConfiguration_ = MakeTree("tvConfiguration");
  cameraTree_ = CameraTree(tvConfiguration_);
  tbConf_ = MakeVerticalToolBar("tbConf");
  auto* cameraGroup = new QGroupBox(QStringLiteral("Доступные камеры:"));
  cameraGroup->setObjectName("GroupBox1");
  auto* cameraLayout = new QHBoxLayout(cameraGroup);
  cameraLayout->addWidget(tvConfiguration_, 1);
  cameraLayout->addWidget(tbConf_);

  // Two small pictures lead from the cameras to the pages.
  auto* decorations = new QVBoxLayout;
  decorations->addStretch();
  for (int index = 0; index < 2; ++index) {
    auto* picture = new QLabel;
    picture->setObjectName(index == 0 ? "Image1" : "Image3");
    picture->setPixmap(pictures::Decoration(index));
    decorations->addWidget(picture);
  }
  decorations->addStretch();

  // The page tree and its toolbar.
  tvHTML_ = MakeTree("tvHTML");
  tbHTML_ = MakeVerticalToolBar("tbHTML");
  auto* pageGroup = new QGroupBox(QStringLiteral("Доступные веб страницы:"));
  pageGroup->setObjectName("GroupBox2");
  auto* pageLayout = new QHBoxLayout(pageGroup);
  pageLayout->addWidget(tvHTML_, 1);
  pageLayout->addWidget(tbHTML_);

  auto* trees = new QHBoxLayout;
  trees->addWidget(cameraGroup, 1);
  trees->addLayout(decorations);
  trees->addWidget(pageGroup, 1);

  // The property panel.
  vleItemProperties_ = new QTableWidget(0, 2);
  vleItemProperties_->setObjectName("vleItemProperties");
  vleItemProperties_->setHorizontalHeaderLabels(
      {QStringLiteral("Свойство"), QStringLiteral("Значение")});
  vleItemProperties_->verticalHeader()->hide();
  vleItemProperties_->setColumnWidth(0, 201);
  vleItemProperties_->setColumnWidth(1, 297);
  // The value column takes what the window leaves, so the panel never scrolls sideways.
  vleItemProperties_->horizontalHeader()->setStretchLastSection(true);
  vleItemProperties_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* propertyGroup = new QGroupBox(QStringLiteral("Свойства объектов конфигурации:"));
  propertyGroup->setObjectName("GroupBox3");
  propertyGroup->setFixedHeight(170);
  auto* propertyLayout = new QVBoxLayout(propertyGroup);
  propertyLayout->addWidget(vleItemProperties_);

  // The buttons, in one row.
  btnSave_ = new QPushButton(QStringLiteral("Готово"));
  btnApply_ = new QPushButton(QStringLiteral("Сохранить"));
  btnCancel_ = new QPushButton(QStringLiteral("Отмена"));
  btnAbout_ = new QPushButton(QStringLiteral("О программе..."));
  btnSave_->setObjectName("btnSave");
  btnApply_->setObjectName("btnApply");
  btnCancel_->setObjectName("btnCancel");
  btnAbout_->setObjectName("btnAbout");
  btnApply_->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {btnSave_, btnApply_, btnCancel_, btnAbout_}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  connect(btnSave_, &QPushButton::clicked, this, &TwndMain::btnSaveClick);
  connect(btnApply_, &QPushButton::clicked, this, &TwndMain::btnApplyClick);
  connect(btnCancel_, &QPushButton::clicked, this, &TwndMain::btnCancelClick);
  connect(btnAbout_, &QPushButton::clicked, this, &TwndMain::btnAboutClick);

  auto* body = new QFrame;
  body->setObjectName("Bevel1");
  body->setFrameShape(QFrame::StyledPanel);
  auto* bodyLayout = new QVBoxLayout(body);
  bodyLayout->addLayout(trees, 1);
  bodyLayout->addWidget(propertyGroup);
  bodyLayout->addLayout(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(header);
  layout->addWidget(body, 1);
}

void TwndMain::BuildCameraTreeActions() {
  acConfAddServer_ = MakeAction(this, "acConfAddServer", QStringLiteral("Добавить сервер"),
                                QStringLiteral("Добавить видеосервер"), 0);
  acConfEdit_ = MakeAction(this, "acConfEdit", QStringLiteral("Изменить адрес"),
                           QStringLiteral("Изменить адрес сервера"), 1);
  acConfDelete_ =
      MakeAction(this, "acConfDelete", QStringLiteral("Удалить "), QStringLiteral("Удалить"), 2);
  acConfAddSender_ = MakeAction(this, "acConfAddSender", QStringLiteral("Добавить камеру"),
                                QStringLiteral("Добавить камеру"), 3);
  acConfEditSender_ = MakeAction(this, "acConfEditSender", QStringLiteral("Переименовать"),
                                 QStringLiteral("Переименовать камеру"), 1);
  acSetCredent_ = MakeAction(this, "acSetCredent", QStringLiteral("Указать логин/пароль"),
                             QStringLiteral("Указать логин/пароль"), 4);
  connect(acConfAddServer_, &QAction::triggered, this, &TwndMain::acConfAddServerExecute);
  connect(acConfEdit_, &QAction::triggered, this, &TwndMain::acConfEditExecute);
  connect(acConfDelete_, &QAction::triggered, this, &TwndMain::acConfDeleteExecute);
  connect(acConfAddSender_, &QAction::triggered, this, &TwndMain::acConfAddSenderExecute);
  connect(acConfEditSender_, &QAction::triggered, this, &TwndMain::acConfEditExecute);
  connect(acSetCredent_, &QAction::triggered, this, &TwndMain::acSetCredentExecute);

  // The toolbar, top to bottom; the edit button has a hint of its own.
  const std::pair<QAction*, const char*> buttons[] = {{acConfAddServer_, "tbBtnAddServer"},
                                                      {acConfAddSender_, "tbBtnAddSender"},
                                                      {acConfEdit_, "tbBtnEdit"},
                                                      {acConfDelete_, "tbBtnDelete"},
                                                      {acSetCredent_, "tbBtnSetAuthentication"}};
  for (const auto& [action, name] : buttons) {
    tbConf_->addAction(action);
    tbConf_->widgetForAction(action)->setObjectName(name);
  }
  tbConf_->findChild<QWidget*>("tbBtnEdit")->setToolTip(QStringLiteral("Редактировать"));

  // The context menu: items of their own, so that hiding one leaves the toolbar alone.
  pmConfiguration_ = new QMenu(this);
  pmConfiguration_->setObjectName("pmConfiguration");
  const struct {
    QAction* action;
    const char* name;
    QString caption;
    bool visible;
  } items[] = {
      {acConfAddServer_, "pmcItemAddServer", QStringLiteral("Добавить сервер"), true},
      {acConfAddSender_, "pmcItemAddSnd", QStringLiteral("Добавить камеру"), false},
      {acConfEdit_, "pmcItemChangeAdress", QStringLiteral("Редактировать"), false},
      {acConfEditSender_, "pmcItemRename", QStringLiteral("Редактировать"), false},
      {acConfDelete_, "pmcItemDelete", QStringLiteral("Удалить"), false},
  };
  for (const auto& item : items) {
    QAction* menuItem = pmConfiguration_->addAction(item.action->icon(), item.caption);
    menuItem->setObjectName(item.name);
    menuItem->setVisible(item.visible);
    connect(menuItem, &QAction::triggered, item.action, &QAction::trigger);
  }

  tvConfiguration_->setItemDelegate(new LabelDelegate(
      tvConfiguration_,
      [this](TreeNode* node, const QString& text) { return tvConfigurationEdited(node, text); }));
  connect(tvConfiguration_, &QTreeWidget::currentItemChanged, this,
          &TwndMain::tvConfigurationChange);
  connect(tvConfiguration_, &QWidget::customContextMenuRequested, this,
          &TwndMain::pmConfigurationPopup);
  tvConfiguration_->installEventFilter(this);
  tvConfiguration_->viewport()->setMouseTracking(true);
  tvConfiguration_->viewport()->installEventFilter(this);
}

void TwndMain::ShowMessage(const QString& text, const QString& caption, MessageIcon icon) {
  messages_->Show(this, text, caption, icon);
}

void TwndMain::EnableApply() { btnApply_->setEnabled(true); }

bool TwndMain::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::WindowActivate && !activated_) FormActivate();
  return handled;
}

bool TwndMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tvConfiguration_->viewport() && event->type() == QEvent::MouseMove) {
    lastPointerPosition_ = static_cast<QMouseEvent*>(event)->position().toPoint();
  } else if (watched == tvConfiguration_ && event->type() == QEvent::FocusIn) {
    tvConfigurationEnter();
  } else if (watched == tvConfiguration_ && event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
    acConfEditExecute();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TwndMain::keyPressEvent(QKeyEvent* event) {
  // The window's own keys count only while none of its controls has the focus.
  QWidget* focus = QApplication::focusWidget();
  if (event->key() == Qt::Key_Escape && (focus == nullptr || focus == this)) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TwndMain::FormActivate() {
  if (activated_) return;
  activated_ = true;

  tvConfiguration_->clear();
  tvHTML_->clear();
  const LoadedConfiguration loaded =
      LoadConfiguration(QFile::encodeName(configurationDirectory_).toStdString());
  cameraTree_.Fill(loaded.servers);
  if (!loaded.fileAccessible) {
    ShowMessage(QStringLiteral("Конфигурация недоступна. \r\n"
                               "Повторная установка приложения может исправить ошибку."),
                kErrorCaption, MessageIcon::kError);
    // The sequence goes on; the window closes once it is done.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  }
}

bool TwndMain::SaveAll() {
  if (TreeNode* selected = cameraTree_.Selected()) {
    CommitProperties(CommitOrigin::kCameraTree, selected);
  }
  const bool saved = SaveConfiguration(QFile::encodeName(configurationDirectory_).toStdString(),
                                       cameraTree_.Gather()) == SaveResult::kSaved;
  if (!saved) {
    ShowMessage(QStringLiteral("Невозможно сохранить конфигурацию"), kErrorCaption,
                MessageIcon::kError);
  }
  return saved;
}

void TwndMain::ShowProperties(QTreeWidgetItem* item) {
  FFillingProperties = true;
  if (TreeNode* node = AsNode(item)) {
    vleItemProperties_->setRowCount(0);
    acSetCredent_->setEnabled(node->kind() == nkServer);
  }
  FFillingProperties = false;
}

bool TwndMain::CommitProperties(CommitOrigin, QTreeWidgetItem* item) {
  TreeNode* node = AsNode(item);
  if (node == nullptr) return false;
  if (node->kind() != nkApplet) {
    EnableApply();
    return true;
  }
  return false;
}

void TwndMain::tvConfigurationChange(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
  // Leaving a node commits it first; the camera tree's selection always moves.
  if (previous != nullptr) CommitProperties(CommitOrigin::kCameraTree, previous);
  if (current != nullptr) ShowProperties(current);
}

void TwndMain::tvConfigurationEnter() {
  if (QTreeWidgetItem* page = tvHTML_->currentItem()) {
    CommitProperties(CommitOrigin::kCameraTree, page);
  }
  if (TreeNode* selected = cameraTree_.Selected()) ShowProperties(selected);
}

void TwndMain::pmConfigurationPopup(const QPoint& position) {
  // With nothing selected every item keeps the visibility it had.
  if (TreeNode* selected = cameraTree_.Selected()) {
    const bool server = selected->kind() == nkServer;
    for (const char* name : {"pmcItemAddServer", "pmcItemAddSnd", "pmcItemChangeAdress"}) {
      pmConfiguration_->findChild<QAction*>(name)->setVisible(server);
    }
    pmConfiguration_->findChild<QAction*>("pmcItemRename")->setVisible(!server);
    pmConfiguration_->findChild<QAction*>("pmcItemDelete")->setVisible(true);
  }
  pmConfiguration_->popup(tvConfiguration_->viewport()->mapToGlobal(position));
}

QString TwndMain::NextServerName() {
  // The shared counter moves on past every address the tree already holds.
  for (;;) {
    const QString name = QStringLiteral("server") + QString::number(nameCounter_++);
    if (!cameraTree_.IsAddressTaken(name)) return name;
  }
}

QString TwndMain::tvConfigurationEdited(TreeNode* node, const QString& text) {
  QString finalText = text;
  switch (cameraTree_.CheckLabel(node, text)) {
    case CameraTree::LabelCheck::kDuplicateServer:
      ShowMessage(QStringLiteral("Сервер с таким адресом уже существует!"), QString(),
                  MessageIcon::kError);
      finalText = node->text(0);
      break;
    case CameraTree::LabelCheck::kDuplicateSender:
      ShowMessage(QStringLiteral("Камера с таким именем уже существует!"), QString(),
                  MessageIcon::kError);
      finalText = node->text(0);
      break;
    case CameraTree::LabelCheck::kAccepted:
      break;
  }
  EnableApply();
  return finalText;
}

void TwndMain::acConfAddServerExecute() {
  TreeNode* node = cameraTree_.AddServer(NextServerName());
  // Selecting after the editor opened would close it again, so select first.
  tvConfiguration_->setCurrentItem(node);
  tvConfiguration_->editItem(node, 0);
  for (const char* name : {"tbBtnAddServer", "tbBtnEdit", "tbBtnDelete", "tbBtnAddSender"}) {
    tbConf_->findChild<QWidget*>(name)->setEnabled(true);
  }
  EnableApply();
}

void TwndMain::acConfAddSenderExecute() {
  if (TreeNode* selected = cameraTree_.Selected()) {
    const QString name = QStringLiteral("Камера") + QString::number(nameCounter_++);
    TreeNode* node = cameraTree_.AddSender(selected, name);
    tvConfiguration_->setCurrentItem(node);
    tvConfiguration_->editItem(node, 0);
  }
  EnableApply();
}

void TwndMain::acConfEditExecute() {
  if (TreeNode* selected = cameraTree_.Selected()) tvConfiguration_->editItem(selected, 0);
  EnableApply();
}

void TwndMain::acConfDeleteExecute() {
  if (TreeNode* selected = cameraTree_.Selected()) {
    // Take the node out while it is whole, so the selection change still sees its record.
    QTreeWidgetItem* parent = selected->parent();
    if (parent != nullptr) {
      parent->removeChild(selected);
    } else {
      tvConfiguration_->takeTopLevelItem(tvConfiguration_->indexOfTopLevelItem(selected));
    }
    delete selected;
  }
  if (tvConfiguration_->topLevelItemCount() == 0) {
    tbConf_->findChild<QWidget*>("tbBtnAddServer")->setEnabled(true);
    for (const char* name : {"tbBtnEdit", "tbBtnDelete", "tbBtnAddSender"}) {
      tbConf_->findChild<QWidget*>(name)->setEnabled(false);
    }
  }
  EnableApply();
}

void TwndMain::acSetCredentExecute() {
  TreeNode* server = cameraTree_.Selected();
  if (server == nullptr || server->kind() != nkServer) return;
  wndCredentials_->SetCredentials(server->conf().Login, server->conf().Password);
  if (runDialog_(*wndCredentials_) != QDialog::Accepted) return;
  server->conf() = TNodeConfItem{wndCredentials_->Login(), wndCredentials_->Password()};
  const int image = CameraTree::ServerImage(server->conf());
  CameraTree::SetImage(server, image);
  if (image == kServerWithAccount) EnableApply();
}

void TwndMain::btnSaveClick() {
  // A configuration that could not be saved keeps the window open, so nothing is lost.
  if (SaveAll()) close();
}

void TwndMain::btnApplyClick() {
  SaveAll();
  btnApply_->setEnabled(false);
}

void TwndMain::btnCancelClick() { close(); }

void TwndMain::btnAboutClick() {
  auto* about = new TwndAbout(this);
  runDialog_(*about);
}
