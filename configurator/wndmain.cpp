#include "configurator/wndmain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "configurator/addedpages.h"
#include "configurator/ansitext.h"
#include "configurator/appletpanel.h"
#include "site/confstore.h"
#include "configurator/elidingdelegate.h"
#include "configurator/formfont.h"
#include "configurator/messagetexts.h"
#include "configurator/mydragobject.h"
#include "configurator/nodetree.h"
#include "configurator/pictures.h"
#include "configurator/systemerror.h"
#include "configurator/wndabout.h"
#include "configurator/wndbind.h"
#include "configurator/wndcredentials.h"
#include "platform/streamini.h"
#include "site/binding.h"

namespace {

const QString kCaption = QStringLiteral("Конфигуратор веб-трансляции ZORIVEX");
const QString kExplanation = QStringLiteral(
    " Данная утилита предназначена для настройки веб - трансляции ZORIVEX. Выберите доступную "
    "камеру и перетаскиванием назначьте камеру для видеоокна на интернет странице.");
const QString kErrorCaption = QStringLiteral("Ошибка");

// Ends in-place editing of a label by asking the window for the final text, which may
// be the node's old one when the new text is refused; `stored` runs once it is stored.
class LabelDelegate : public ElidingDelegate {
 public:
  using EditedHandler = std::function<QString(TreeNode*, const QString&)>;
  LabelDelegate(QTreeWidget* tree, EditedHandler edited, std::function<void()> stored = {})
      : ElidingDelegate(tree),
        tree_(tree),
        edited_(std::move(edited)),
        stored_(std::move(stored)) {}

  // From now on an edited label is dropped: the window that judged it is going.
  void Detach() {
    edited_ = nullptr;
    stored_ = nullptr;
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    TreeNode* node = AsNode(tree_->itemFromIndex(index));
    if (line == nullptr || node == nullptr || !edited_) return;
    model->setData(index, edited_(node, line->text()), Qt::EditRole);
    if (stored_) stored_();
  }

 private:
  QTreeWidget* tree_;
  EditedHandler edited_;
  std::function<void()> stored_;
};

// The number of distinct pages that hold `applets`.
int PageCount(const std::vector<TreeNode*>& applets) {
  std::vector<QTreeWidgetItem*> pages;
  for (TreeNode* applet : applets) {
    if (std::find(pages.begin(), pages.end(), applet->parent()) == pages.end()) {
      pages.push_back(applet->parent());
    }
  }
  return static_cast<int>(pages.size());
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
                    const QIcon& picture) {
  auto* action = new QAction(picture, caption, parent);
  action->setObjectName(name);
  action->setToolTip(hint);
  action->setStatusTip(hint);
  return action;
}

// A field above a tree that narrows the tree to the nodes holding what is typed.
QLineEdit* MakeFilterField(const char* name, NodeTree* tree) {
  auto* field = new QLineEdit;
  field->setObjectName(name);
  field->setPlaceholderText(QStringLiteral("Фильтр"));
  field->setClearButtonEnabled(true);
  QObject::connect(field, &QLineEdit::textChanged, tree, &NodeTree::Filter);
  return field;
}

// The open dialog odHTML: several existing pages at once, from the web root on.
QStringList ChoosePagesWithDialog(QWidget* owner, const QString& webRoot) {
  QFileDialog dialog(owner, QStringLiteral("Добавить веб-страницы"), webRoot);
  dialog.setFont(owner->font());
  dialog.setObjectName("odHTML");
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilter(QStringLiteral("Интернет страницы (*.html *.htm)"));
  dialog.setOption(QFileDialog::ReadOnly, false);
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

}  // namespace

TwndMain::TwndMain(QString webRoot, QString configurationDirectory, QWidget* parent)
    : QWidget(parent),
      webRoot_(std::move(webRoot)),
      configurationDirectory_(std::move(configurationDirectory)),
      messages_(std::make_unique<MessageBoxSeam>()),
      runDialog_([](QDialog& dialog) { return dialog.exec(); }),
      choosePages_([this] { return ChoosePagesWithDialog(this, webRoot_); }),
      startProgram_([](const QString& program, const QStringList& arguments) {
        QProcess::startDetached(program, arguments);
      }) {
  setObjectName("wndMain");
  setWindowTitle(kCaption);
  setWindowIcon(pictures::ProgramIcon());
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setFont(FormFont(font()));
  BuildLayout();
  BuildCameraTreeActions();
  BuildPageTreeActions();
  wndCredentials_ = new TwndCredentials(this);
  wndCredentials_->hide();
}

TwndMain::~TwndMain() {
  // The controls go after this window's own part, and a label editor still open commits
  // its text as it goes: nothing they report on the way may reach the window any more.
  for (NodeTree* tree : {tvConfiguration_, tvHTML_}) {
    if (auto* labels = dynamic_cast<LabelDelegate*>(tree->itemDelegate())) labels->Detach();
    tree->removeEventFilter(this);
    tree->viewport()->removeEventFilter(this);
  }
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
}

void TwndMain::SetMessageSeam(std::unique_ptr<MessageSeam> seam) { messages_ = std::move(seam); }

void TwndMain::SetDialogRunner(std::function<int(QDialog&)> runner) {
  runDialog_ = std::move(runner);
}

void TwndMain::SetPageChooser(std::function<QStringList()> chooser) {
  choosePages_ = std::move(chooser);
}

void TwndMain::SetProgramStarter(std::function<void(const QString&, const QStringList&)> starter) {
  startProgram_ = std::move(starter);
}

void TwndMain::BuildLayout() {
  // The classic layout is the initial size; the window grows and shrinks from there.
  resize(550, 580);
  setMinimumSize(480, 420);
  // Centred on the desktop.
  if (const QScreen* desktop = screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(desktop->availableGeometry().center());
    move(frame.topLeft());
  }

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
  tvConfiguration_ = new NodeTree("tvConfiguration");
  tvConfiguration_->setDragDropMode(QAbstractItemView::DragOnly);
  cameraTree_ = CameraTree(tvConfiguration_);
  tbConf_ = MakeVerticalToolBar("tbConf");
  editConfigurationFilter_ = MakeFilterField("editConfigurationFilter", tvConfiguration_);
  auto* cameraGroup = new QGroupBox(QStringLiteral("Доступные камеры:"));
  cameraGroup->setObjectName("GroupBox1");
  auto* cameraLayout = new QGridLayout(cameraGroup);
  cameraLayout->addWidget(editConfigurationFilter_, 0, 0);
  cameraLayout->addWidget(tvConfiguration_, 1, 0);
  cameraLayout->addWidget(tbConf_, 1, 1);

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
  tvHTML_ = new NodeTree("tvHTML");
  tvHTML_->setDragDropMode(QAbstractItemView::DragOnly);  // drops are handled by the window
  pageTree_ = PageTree(tvHTML_);
  tbHTML_ = MakeVerticalToolBar("tbHTML");
  editHTMLFilter_ = MakeFilterField("editHTMLFilter", tvHTML_);
  auto* pageGroup = new QGroupBox(QStringLiteral("Доступные веб страницы:"));
  pageGroup->setObjectName("GroupBox2");
  auto* pageLayout = new QGridLayout(pageGroup);
  pageLayout->addWidget(editHTMLFilter_, 0, 0);
  pageLayout->addWidget(tvHTML_, 1, 0);
  pageLayout->addWidget(tbHTML_, 1, 1);

  // The trees share the width as the administrator drags the splitter between them; the
  // pictures between the groups go with the pages.
  auto* pageSide = new QWidget;
  auto* pageSideLayout = new QHBoxLayout(pageSide);
  pageSideLayout->setContentsMargins(0, 0, 0, 0);
  pageSideLayout->addLayout(decorations);
  pageSideLayout->addWidget(pageGroup, 1);
  auto* trees = new QSplitter(Qt::Horizontal);
  trees->setObjectName("splitterTrees");
  trees->setChildrenCollapsible(false);
  trees->addWidget(cameraGroup);
  trees->addWidget(pageSide);
  trees->setStretchFactor(0, 1);
  trees->setStretchFactor(1, 1);

  // The property panel.
  vleItemProperties_ = new QTableWidget(0, 2);
  vleItemProperties_->setObjectName("vleItemProperties");
  vleItemProperties_->setHorizontalHeaderLabels(
      {QStringLiteral("Свойство"), QStringLiteral("Значение")});
  vleItemProperties_->verticalHeader()->hide();
  // Compact rows, so that an applet's seven rows fit the panel.
  vleItemProperties_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  // The key column is 201 pixels; the value column takes the rest (about 297).
  vleItemProperties_->setColumnWidth(0, 201);
  // The value column takes what the window leaves, so the panel never scrolls sideways.
  vleItemProperties_->horizontalHeader()->setStretchLastSection(true);
  vleItemProperties_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  vleItemProperties_->horizontalHeader()->setMinimumSectionSize(40);
  // Never smaller than an applet's seven rows, so that they show without a scrollbar.
  vleItemProperties_->setMinimumHeight(
      vleItemProperties_->horizontalHeader()->sizeHint().height() +
      static_cast<int>(kAppletRowCount) * vleItemProperties_->verticalHeader()->defaultSectionSize() +
      2 * vleItemProperties_->frameWidth());
  auto* propertyGroup = new QGroupBox(QStringLiteral("Свойства объектов конфигурации:"));
  propertyGroup->setObjectName("GroupBox3");
  auto* propertyLayout = new QVBoxLayout(propertyGroup);
  propertyLayout->addWidget(vleItemProperties_);
  properties_ = new PropertyList(vleItemProperties_);
  connect(properties_, &PropertyList::Changed, this, &TwndMain::vleItemPropertiesStringsChange);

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
  auto* save = new QShortcut(QKeySequence::Save, this);
  save->setObjectName("scSave");
  connect(save, &QShortcut::activated, this, &TwndMain::btnApplyClick);

  auto* body = new QFrame;
  body->setObjectName("Bevel1");
  body->setFrameShape(QFrame::StyledPanel);
  // The trees take what the window grows by; the panel may be dragged taller.
  auto* treesAndPanel = new QSplitter(Qt::Vertical);
  treesAndPanel->setObjectName("splitterBody");
  treesAndPanel->setChildrenCollapsible(false);
  treesAndPanel->addWidget(trees);
  treesAndPanel->addWidget(propertyGroup);
  treesAndPanel->setStretchFactor(0, 1);
  treesAndPanel->setStretchFactor(1, 0);
  // At first the panel is as tall as its seven rows need, the trees take the rest.
  treesAndPanel->setSizes({QWIDGETSIZE_MAX, 0});
  auto* bodyLayout = new QVBoxLayout(body);
  bodyLayout->addWidget(treesAndPanel, 1);
  bodyLayout->addLayout(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(header);
  layout->addWidget(body, 1);
}

void TwndMain::BuildCameraTreeActions() {
  acConfAddServer_ =
      MakeAction(this, "acConfAddServer", QStringLiteral("Добавить сервер"),
                 QStringLiteral("Добавить видеосервер"), pictures::ConfigurationAction(0));
  acConfEdit_ =
      MakeAction(this, "acConfEdit", QStringLiteral("Изменить адрес"),
                 QStringLiteral("Изменить адрес сервера"), pictures::ConfigurationAction(1));
  acConfDelete_ = MakeAction(this, "acConfDelete", QStringLiteral("Удалить "),
                             QStringLiteral("Удалить"), pictures::ConfigurationAction(2));
  acConfAddSender_ =
      MakeAction(this, "acConfAddSender", QStringLiteral("Добавить камеру"),
                 QStringLiteral("Добавить камеру"), pictures::ConfigurationAction(3));
  acConfEditSender_ =
      MakeAction(this, "acConfEditSender", QStringLiteral("Переименовать"),
                 QStringLiteral("Переименовать камеру"), pictures::ConfigurationAction(1));
  acSetCredent_ =
      MakeAction(this, "acSetCredent", QStringLiteral("Указать логин/пароль"),
                 QStringLiteral("Указать логин/пароль"), pictures::ConfigurationAction(4));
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
  // A menu is a window of its own: it takes the window's font only when told.
  pmConfiguration_->setFont(font());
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
      {acSetCredent_, "pmcItemSetCredent", QStringLiteral("Указать логин/пароль..."), false},
  };
  for (const auto& item : items) {
    QAction* menuItem = pmConfiguration_->addAction(item.action->icon(), item.caption);
    menuItem->setObjectName(item.name);
    menuItem->setVisible(item.visible);
    connect(menuItem, &QAction::triggered, item.action, &QAction::trigger);
  }

  tvConfiguration_->setItemDelegate(new LabelDelegate(
      tvConfiguration_,
      [this](TreeNode* node, const QString& text) { return tvConfigurationEdited(node, text); },
      [this] { RefreshBindingPictures(); }));
  connect(tvConfiguration_, &QTreeWidget::currentItemChanged, this,
          &TwndMain::tvConfigurationChange);
  connect(tvConfiguration_, &QWidget::customContextMenuRequested, this,
          &TwndMain::pmConfigurationPopup);
  tvConfiguration_->installEventFilter(this);
  tvConfiguration_->viewport()->setMouseTracking(true);
  tvConfiguration_->viewport()->installEventFilter(this);
  tvConfiguration_->SetDragObjectFactory([this] { return tvConfigurationStartDrag(); });
}

void TwndMain::BuildPageTreeActions() {
  acAddHTMLFiles_ = MakeAction(this, "acAddHTMLFiles", QStringLiteral("Добавить"),
                               QStringLiteral("Добавить веб-страницу"), pictures::PageAction(0));
  acEditAppletName_ = MakeAction(this, "acEditAppletName", QStringLiteral("Редактировать"),
                                 QStringLiteral("Редактировать"), pictures::PageAction(1));
  acBindApplet_ = MakeAction(this, "acBindApplet", QStringLiteral("Привязать камеру..."),
                             QStringLiteral("Привязать апплет к камере"), QIcon());
  acUnbindApplet_ = MakeAction(this, "acUnbindApplet", QStringLiteral("Отвязать"),
                               QStringLiteral("Отвязать апплет от камеры"), QIcon());
  connect(acBindApplet_, &QAction::triggered, this, &TwndMain::acBindAppletExecute);
  connect(acAddHTMLFiles_, &QAction::triggered, this, &TwndMain::acAddHTMLFilesExecute);
  connect(acEditAppletName_, &QAction::triggered, this, &TwndMain::acEditAppletNameExecute);
  connect(acUnbindApplet_, &QAction::triggered, this, &TwndMain::acUnbindAppletExecute);
  tbHTML_->addAction(acAddHTMLFiles_);
  tbHTML_->widgetForAction(acAddHTMLFiles_)->setObjectName("tbBtnOpenHTMLFiles");
  tbHTML_->addAction(acEditAppletName_);
  tbHTML_->widgetForAction(acEditAppletName_)->setObjectName("tbBtnEditApplet");

  pmHTML_ = new QMenu(this);
  pmHTML_->setFont(font());
  pmHTML_->setObjectName("pmHTML");
  pmHTML_->addAction(acEditAppletName_);
  pmHTML_->addAction(acBindApplet_);
  pmHTML_->addAction(acUnbindApplet_);
  connect(tvHTML_, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
    // An applet can be bound from here; unbound when it names a server or a camera.
    TreeNode* selected = pageTree_.Selected();
    const bool applet = selected != nullptr && selected->kind() == nkApplet;
    acBindApplet_->setVisible(applet);
    acUnbindApplet_->setVisible(applet && (!selected->applet().Server.empty() ||
                                           !selected->applet().Sender.empty()));
    pmHTML_->popup(tvHTML_->viewport()->mapToGlobal(position));
  });

  tvHTML_->setItemDelegate(new LabelDelegate(
      tvHTML_, [this](TreeNode* node, const QString& text) { return tvHTMLEdited(node, text); }));
  // Leaving an applet commits the panel first; a refused commit keeps the applet selected.
  tvHTML_->SetLeaveGuard([this](QTreeWidgetItem* current) {
    return CommitProperties(CommitOrigin::kPageTree, current);
  });
  connect(tvHTML_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current) { ShowProperties(current); });
  // Dragging inside the page tree carries no camera, so it binds nothing.
  tvHTML_->SetDragObjectFactory([] { return new TMyDragObject(); });
  tvHTML_->installEventFilter(this);
  tvHTML_->viewport()->setAcceptDrops(true);
  tvHTML_->viewport()->installEventFilter(this);
}

void TwndMain::ShowMessage(const QString& text, const QString& caption, MessageIcon icon) {
  messages_->Show(this, text, caption, icon);
}

void TwndMain::EnableApply() { btnApply_->setEnabled(true); }

QString TwndMain::ConfigurationFile() const {
  return QFile::decodeName(QByteArray::fromStdString(
      platform::StreamIniPath(QFile::encodeName(configurationDirectory_).toStdString())));
}

void TwndMain::closeEvent(QCloseEvent* event) {
  // A value still being typed in the panel counts: moving the focus commits it.
  if (QWidget* focus = QApplication::focusWidget();
      focus != nullptr && vleItemProperties_->isAncestorOf(focus)) {
    vleItemProperties_->setFocus();
  }
  if (!HasUnsavedChanges()) {
    event->accept();
    return;
  }
  switch (messages_->Ask(this, QStringLiteral("Сохранить изменения?"), kCaption,
                         AnswerChoice::kYesNoCancel)) {
    case MessageAnswer::kYes:
      // A save that failed keeps the window open, so nothing is lost.
      event->setAccepted(SaveAll());
      return;
    case MessageAnswer::kNo:
      event->accept();
      return;
    case MessageAnswer::kCancel:
      event->ignore();
      return;
  }
}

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
  } else if (watched == tvConfiguration_ && event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    acConfDeleteExecute();
    return true;
  } else if (watched == tvHTML_ && event->type() == QEvent::FocusIn) {
    tvHTMLEnter();
  } else if (watched == tvHTML_ && event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
    tvHTMLKeyDown();
    return true;
  } else if (watched == tvHTML_->viewport() && tvHTMLDragEvent(event)) {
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

  ClearPanel();
  tvConfiguration_->clear();
  tvHTML_->clear();
  const LoadedConfiguration loaded =
      LoadConfiguration(QFile::encodeName(configurationDirectory_).toStdString());
  cameraTree_.Fill(loaded.servers);
  if (!loaded.status.ok()) {
    ShowMessage(QStringLiteral("Конфигурация недоступна. Не удается прочитать файл %1: %2.")
                    .arg(ConfigurationFile(), SystemErrorText(loaded.status.systemError())),
                kErrorCaption, MessageIcon::kError);
    // The sequence goes on; the window closes once it is done.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  }
  LoadPages();
  RememberSavedState();
}

bool TwndMain::SaveAll() {
  if (TreeNode* selected = cameraTree_.Selected()) {
    CommitProperties(CommitOrigin::kCameraTree, selected);
  }
  const std::vector<TConfServer> servers = cameraTree_.Gather();
  const platform::Status saved =
      SaveConfiguration(QFile::encodeName(configurationDirectory_).toStdString(), servers);
  const bool configurationSaved = saved.ok();
  if (configurationSaved) {
    savedServers_ = servers;
  } else {
    ShowMessage(QStringLiteral("Невозможно сохранить конфигурацию в файл %1: %2.")
                    .arg(ConfigurationFile(), SystemErrorText(saved.systemError())),
                kErrorCaption, MessageIcon::kError);
  }
  const bool pagesSaved = SavePages();
  return configurationSaved && pagesSaved;
}

bool TwndMain::HasUnsavedChanges() const {
  if (!activated_) return false;
  if (cameraTree_.Gather() != savedServers_) return true;
  for (TreeNode* page : pageTree_.Pages()) {
    const auto saved = savedPages_.find(page->page().Path);
    if (saved == savedPages_.end() || saved->second != PageTree::Applets(page)) return true;
  }
  return false;
}

void TwndMain::RememberSavedState() {
  savedServers_ = cameraTree_.Gather();
  savedPages_.clear();
  for (TreeNode* page : pageTree_.Pages()) savedPages_[page->page().Path] = PageTree::Applets(page);
}

void TwndMain::ShowProperties(QTreeWidgetItem* item) {
  FFillingProperties = true;
  if (TreeNode* node = AsNode(item)) {
    properties_->Clear();
    panelNode_ = node;
    acSetCredent_->setEnabled(node->kind() == nkServer);
    if (node->kind() == nkApplet) {
      const AppletValues values = AppletPanelValues(node->applet());
      for (size_t index = 0; index < kAppletRowCount; ++index) {
        properties_->AppendRow(QString::fromUtf8(kAppletRows[index].key), FromAnsi(values[index]),
                               kAppletRows[index].kind);
      }
    } else if (node->kind() == nkHtmlPage) {
      properties_->AppendRow(QStringLiteral("Путь расположения"),
                             QFile::decodeName(QByteArray::fromStdString(node->page().Path)),
                             RowKind::kReadOnly);
    } else {
      ShowBoundApplets(node);
    }
  }
  FFillingProperties = false;
}

void TwndMain::ShowBoundApplets(TreeNode* node) {
  // A server shows every applet that names it, a camera those that name it and its
  // server: one row a page and applet.
  const bool server = node->kind() == nkServer;
  const std::string address = ToAnsi(server ? node->text(0) : node->parent()->text(0));
  const std::string camera = ToAnsi(node->text(0));
  const std::vector<TreeNode*> applets =
      pageTree_.AppletsBoundTo(address, server ? nullptr : &camera);
  properties_->AppendRow(QStringLiteral("Привязано апплетов"), QString::number(applets.size()),
                         RowKind::kReadOnly);
  for (TreeNode* applet : applets) {
    const QString shown = server ? QStringLiteral("%1 (%2)").arg(
                                       applet->text(0), FromAnsi(applet->applet().Sender))
                                 : applet->text(0);
    properties_->AppendRow(applet->parent()->text(0), shown, RowKind::kReadOnly);
  }
}

void TwndMain::ClearPanel() {
  FFillingProperties = true;
  properties_->Clear();
  panelNode_ = nullptr;
  FFillingProperties = false;
}

void TwndMain::SetPanelValue(AppletRow row, const QString& value) {
  FFillingProperties = true;
  properties_->SetValue(row, value);
  FFillingProperties = false;
}

bool TwndMain::CommitProperties(CommitOrigin origin, QTreeWidgetItem* item) {
  TreeNode* node = AsNode(item);
  if (node == nullptr) return false;
  if (node->kind() != nkApplet) {
    EnableApply();
    return true;
  }
  // The panel holds what was typed for the applet it shows; any other has nothing pending.
  if (node != panelNode_) return true;

  TNodeApplet& applet = node->applet();
  AppletValues values;
  for (size_t index = 0; index < kAppletRowCount; ++index) {
    const QString text = properties_->Value(static_cast<int>(index) + 1);
    if (kAppletRows[index].kind == RowKind::kFreeText &&
        !AcceptTypedText(text, TextDestination::kPage)) {
      SetPanelValue(kAppletRows[index].row, FromAnsi(AppletPanelValues(applet)[index]));
      vleItemProperties_->setFocus();
      return false;
    }
    values[index] = ToAnsi(text);
  }

  // Only a server the camera tree knows has an account to check.
  ServerAccount account = ServerAccount::kUnknownServer;
  if (TreeNode* server = cameraTree_.FindServer(properties_->Value(AppletRow::kServer))) {
    account = CameraTree::ServerImage(server->conf()) == kServerWithoutAccount
                  ? ServerAccount::kIncomplete
                  : ServerAccount::kComplete;
  }
  const AppletCommit commit = CommitAppletValues(origin, values, applet, account);
  if (commit.anonymousAccessRefused) {
    ShowMessage(QStringLiteral("Необходимо указать логин и пароль для ан") + QChar('o') +
                    QStringLiteral("нимного доступа"),
                kErrorCaption, MessageIcon::kWarning);
    SetPanelValue(AppletRow::kAnonymousAccess, PropertyList::kNo);
    KeepPanelFocus(AppletRow::kAnonymousAccess);
  }
  switch (commit.outcome) {
    case CommitOutcome::kEmptySizeDropped:
      return false;
    case CommitOutcome::kSizeNotInteger:
      ShowMessage(QStringLiteral("Ожидается целочисленый параметр"), kErrorCaption,
                  MessageIcon::kWarning);
      vleItemProperties_->setFocus();
      return false;
    case CommitOutcome::kWritten:
      break;
  }
  applet = commit.applet;
  EnableApply();
  return true;
}

void TwndMain::KeepPanelFocus(AppletRow row) {
  // A message box takes the focus, and the pick list that was open is gone when it
  // closes, so the window would hand the focus to another control. Once the list has
  // closed, the administrator goes on where the message found them.
  QTimer::singleShot(0, this, [this, node = panelNode_, row] {
    if (panelNode_ != node) return;
    vleItemProperties_->setCurrentCell(static_cast<int>(row), 1);
    vleItemProperties_->setFocus();
  });
}

void TwndMain::vleItemPropertiesStringsChange() {
  if (FFillingProperties) return;
  if (panelNode_ != nullptr) CommitProperties(CommitOrigin::kPanel, panelNode_);
  EnableApply();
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
    for (const char* name :
         {"pmcItemAddServer", "pmcItemAddSnd", "pmcItemChangeAdress", "pmcItemSetCredent"}) {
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
  EnableApply();
  const QString oldText = node->text(0);
  if (text == oldText) return text;
  const bool server = node->kind() == nkServer;
  if (!AcceptTypedText(text, server ? TextDestination::kSectionName : TextDestination::kKeyValue)) {
    return oldText;
  }
  switch (cameraTree_.CheckLabel(node, text)) {
    case CameraTree::LabelCheck::kDuplicateServer:
      ShowMessage(QStringLiteral("Сервер с таким адресом уже существует!"), QString(),
                  MessageIcon::kError);
      return oldText;
    case CameraTree::LabelCheck::kDuplicateSender:
      ShowMessage(QStringLiteral("Камера с таким именем уже существует!"), QString(),
                  MessageIcon::kError);
      return oldText;
    case CameraTree::LabelCheck::kAccepted:
      break;
  }

  // The applets bound to the old name may follow it to the new one.
  const std::string oldName = ToAnsi(oldText);
  const std::string newName = ToAnsi(text);
  if (server) {
    FollowBindings(pageTree_.AppletsBoundTo(oldName),
                   QStringLiteral("Апплетов, привязанных к серверу «%1»: %2 (страниц: %3).\n"
                                  "Привязать их к серверу «%4»?"),
                   oldText, text, [&](TNodeApplet& applet) { applet.Server = newName; });
  } else {
    const std::string address = ToAnsi(node->parent()->text(0));
    FollowBindings(pageTree_.AppletsBoundTo(address, &oldName),
                   QStringLiteral("Апплетов, привязанных к камере «%1»: %2 (страниц: %3).\n"
                                  "Привязать их к камере «%4»?"),
                   oldText, text, [&](TNodeApplet& applet) { applet.Sender = newName; });
  }
  return text;
}

QString TwndMain::tvHTMLEdited(TreeNode* node, const QString& text) {
  // An applet's caption is its name in the page; a page's caption is only shown.
  if (node->kind() == nkApplet && !AcceptTypedText(text, TextDestination::kPage)) {
    return node->text(0);
  }
  return text;
}

bool TwndMain::AcceptTypedText(const QString& text, TextDestination destination) {
  const TextCheck check = CheckStorableText(Utf16Of(text), destination);
  if (check.problem == TextProblem::kNone) return true;
  ShowMessage(RefusedTextMessage(check), kErrorCaption, MessageIcon::kWarning);
  return false;
}

void TwndMain::FollowBindings(const std::vector<TreeNode*>& applets, const QString& question,
                              const QString& oldName, const QString& newName,
                              const std::function<void(TNodeApplet&)>& rebind) {
  if (applets.empty()) return;
  const QString count = QString::number(applets.size());
  const QString pages = QString::number(PageCount(applets));
  const QString text = newName.isNull() ? question.arg(oldName, count, pages)
                                        : question.arg(oldName, count, pages, newName);
  if (messages_->Ask(this, text, QStringLiteral("Привязка апплетов"), AnswerChoice::kYesNo) !=
      MessageAnswer::kYes) {
    return;
  }
  for (TreeNode* applet : applets) {
    rebind(applet->applet());
    if (applet == panelNode_) ShowProperties(applet);
  }
  EnableApply();
}

void TwndMain::RefreshBindingPictures() { pageTree_.RefreshPictures(cameraTree_.Gather()); }

void TwndMain::acConfAddServerExecute() {
  TreeNode* node = cameraTree_.AddServer(NextServerName());
  RefreshBindingPictures();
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
    RefreshBindingPictures();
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
  TreeNode* selected = cameraTree_.Selected();
  if (selected != nullptr && selected->kind() == nkServer && selected->childCount() > 0 &&
      messages_->Ask(this,
                     QStringLiteral("Удалить сервер «%1» вместе с его камерами (%2)?")
                         .arg(selected->text(0), QString::number(selected->childCount())),
                     QStringLiteral("Удаление сервера"),
                     AnswerChoice::kYesNo) != MessageAnswer::kYes) {
    return;
  }
  if (selected != nullptr) {
    const bool server = selected->kind() == nkServer;
    const QString name = selected->text(0);
    const std::string address = ToAnsi(server ? name : selected->parent()->text(0));
    const std::string camera = ToAnsi(name);
    // Take the node out while it is whole, so the selection change still sees its record.
    QTreeWidgetItem* parent = selected->parent();
    if (parent != nullptr) {
      parent->removeChild(selected);
    } else {
      tvConfiguration_->takeTopLevelItem(tvConfiguration_->indexOfTopLevelItem(selected));
    }
    if (panelNode_ == selected || (panelNode_ != nullptr && panelNode_->parent() == selected)) {
      ClearPanel();
    }
    delete selected;

    // The applets that were bound through the deleted node, and are no longer, may be
    // unbound; another server of the same address may still hold their camera.
    const std::vector<TConfServer> remaining = cameraTree_.Gather();
    std::vector<TreeNode*> lost;
    for (TreeNode* applet : pageTree_.AppletsBoundTo(address, server ? nullptr : &camera)) {
      if (!IsBound(applet->applet(), remaining)) lost.push_back(applet);
    }
    FollowBindings(lost,
                   server ? QStringLiteral("Апплетов, привязанных к удалённому серверу «%1»: %2 "
                                           "(страниц: %3).\nОтвязать их?")
                          : QStringLiteral("Апплетов, привязанных к удалённой камере «%1»: %2 "
                                           "(страниц: %3).\nОтвязать их?"),
                   name, QString(), [](TNodeApplet& applet) {
                     applet.Server.clear();
                     applet.Sender.clear();
                   });
    pageTree_.RefreshPictures(remaining);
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
  wndCredentials_->setWindowTitle(
      QStringLiteral("Анонимный доступ к серверу %1").arg(server->text(0)));
  wndCredentials_->SetCredentials(server->conf().Login, server->conf().Password);
  if (runDialog_(*wndCredentials_) != QDialog::Accepted) return;
  // An account the file cannot keep is refused whole; the old one stays.
  if (!AcceptTypedText(wndCredentials_->Login(), TextDestination::kKeyValue) ||
      !AcceptTypedText(wndCredentials_->Password(), TextDestination::kKeyValue)) {
    return;
  }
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
  // After a failed save the changes are still unsaved, and Сохранить stays to try again.
  if (SaveAll()) btnApply_->setEnabled(false);
}

void TwndMain::btnCancelClick() { close(); }

void TwndMain::btnAboutClick() {
  auto* about = new TwndAbout(this);
  runDialog_(*about);
}

void TwndMain::LoadPages() {
  const std::vector<TConfServer> servers = cameraTree_.Gather();
  const QStringList files = PageTree::PageFiles(webRoot_);
  // A load that takes longer than half a second shows how far it got.
  QProgressDialog progress(QStringLiteral("Загрузка страниц..."), QString(), 0,
                           static_cast<int>(files.size()), this);
  progress.setWindowTitle(kCaption);
  progress.setFont(font());
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  for (qsizetype index = 0; index < files.size(); ++index) {
    progress.setValue(static_cast<int>(index));
    // An empty web root is the root folder: "" + "/" + name.
    TreeNode* page = pageTree_.AddPage(webRoot_ + '/' + files[index], servers);
    if (tvHTML_->topLevelItemCount() == 1) tvHTML_->setCurrentItem(page);
  }
  progress.setValue(static_cast<int>(files.size()));

  // The pages added from elsewhere in earlier sessions; those gone are forgotten.
  const QStringList remembered = RememberedPages();
  QStringList found;
  for (const QString& path : remembered) {
    if (!QFileInfo(path).isFile() || pageTree_.Find(path) != nullptr) continue;
    pageTree_.AddPage(path, servers);
    found << path;
  }
  if (found != remembered) RememberPages(found);
  tvHTML_->expandAll();
  // Taking the focus shows the selected page in the panel, also where the window is not
  // active yet and no focus event comes.
  tvHTML_->setFocus();
  tvHTMLEnter();
}

bool TwndMain::SavePages() {
  bool allSaved = true;
  for (TreeNode* page : pageTree_.Pages()) allSaved &= SavePage(page);
  RefreshBindingPictures();
  return allSaved;
}

bool TwndMain::SavePage(TreeNode* page) {
  const std::string& path = page->page().Path;
  const std::vector<PageApplet> applets = PageTree::Applets(page);
  // A page whose applets did not change since it was read is left alone.
  const auto saved = savedPages_.find(path);
  if (saved != savedPages_.end() && saved->second == applets) return true;

  const QString shownPath = QFile::decodeName(QByteArray::fromStdString(path));
  std::vector<AppletWriteProblem> problems;
  // A page that cannot be read or written stays as it was; the others are saved.
  if (const platform::Status saved = WritePageApplets(path, applets, &problems); !saved.ok()) {
    ShowMessage(shownPath + "\n" + SystemErrorText(saved.systemError()),
                saved.failedReading() ? QStringLiteral("Не удается открыть файл")
                                      : QStringLiteral("Не удается сохранить файл"),
                MessageIcon::kError);
    return false;
  }
  if (!problems.empty()) {
    ShowMessage(shownPath + "\n\n" + WriteProblemsMessage(problems),
                QStringLiteral("Не все значения записаны в страницу"), MessageIcon::kWarning);
  }
  // The applets as the page holds them now: a value it did not take shows its own again.
  if (const std::optional<std::vector<PageApplet>> written = ReadPageApplets(path)) {
    if (PageTree::SetApplets(page, *written) && panelNode_ != nullptr &&
        panelNode_->parent() == page) {
      ShowProperties(panelNode_);
    }
  }
  savedPages_[path] = PageTree::Applets(page);
  return true;
}

TMyDragObject* TwndMain::tvConfigurationStartDrag() {
  // The node under the pointer now, not where the button went down.
  TreeNode* node = AsNode(tvConfiguration_->itemAt(lastPointerPosition_));
  if (node == nullptr || node->kind() != nkSender) return new TMyDragObject();
  return new TMyDragObject(node->parent()->text(0), node->text(0));
}

bool TwndMain::tvHTMLDragEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter: {
      auto* enter = static_cast<QDragEnterEvent*>(event);
      enter->setAccepted(qobject_cast<const TMyDragObject*>(enter->mimeData()) != nullptr);
      return true;
    }
    case QEvent::DragMove:
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const auto* dragged = qobject_cast<const TMyDragObject*>(drop->mimeData());
      TreeNode* node = AsNode(tvHTML_->itemAt(drop->position().toPoint()));
      bool accepted = dragged != nullptr && dragged->CarriesCamera() && node != nullptr &&
                      node->kind() == nkApplet;
      if (event->type() == QEvent::Drop && accepted) {
        accepted = BindApplet(node, dragged->Server, dragged->Sender);
      }
      drop->setDropAction(Qt::CopyAction);
      drop->setAccepted(accepted);
      return true;
    }
    default:
      return false;
  }
}

void TwndMain::tvHTMLEnter() { ShowProperties(tvHTML_->currentItem()); }

void TwndMain::tvHTMLKeyDown() {
  TreeNode* selected = pageTree_.Selected();
  if (selected != nullptr && selected->kind() == nkApplet) tvHTML_->editItem(selected, 0);
  EnableApply();
}

void TwndMain::acAddHTMLFilesExecute() {
  const QStringList chosen = choosePages_();

  const std::vector<TConfServer> servers = cameraTree_.Gather();
  TreeNode* lastAdded = nullptr;
  for (const QString& path : chosen) {
    // The same path, byte for byte, is refused; the page stays where it is on disk.
    if (pageTree_.Find(path) != nullptr) {
      ShowMessage(path, QStringLiteral("Такой файл уже существует и не будет добавлен"),
                  MessageIcon::kWarning);
      continue;
    }
    lastAdded = pageTree_.AddPage(path, servers);
    savedPages_[lastAdded->page().Path] = PageTree::Applets(lastAdded);
    // A page from outside the web root would not be found again at the next start.
    if (QFileInfo(path).absolutePath() != QDir(webRoot_).absolutePath()) {
      QStringList remembered = RememberedPages();
      if (!remembered.contains(path)) RememberPages(remembered << path);
    }
  }
  if (lastAdded != nullptr) {
    tvHTML_->setCurrentItem(lastAdded);
    ShowProperties(lastAdded);
  }
  EnableApply();
}

bool TwndMain::BindApplet(TreeNode* applet, const QString& server, const QString& camera) {
  // The applet bound becomes the selected one first. When the applet selected so far
  // keeps the selection (its panel values are refused), nothing is bound.
  tvHTML_->setCurrentItem(applet);
  if (tvHTML_->currentItem() != applet) return false;
  applet->applet().Server = ToAnsi(server);
  applet->applet().Sender = ToAnsi(camera);
  PageTree::SetImage(applet, kBoundAppletImage);
  ShowProperties(applet);
  EnableApply();
  return true;
}

void TwndMain::acBindAppletExecute() {
  TreeNode* applet = pageTree_.Selected();
  if (applet == nullptr || applet->kind() != nkApplet) return;
  std::vector<BindChoice> choices;
  for (TreeNode* server : cameraTree_.Servers()) {
    BindChoice choice{server->text(0), {}};
    for (int child = 0; child < server->childCount(); ++child) {
      choice.cameras << server->child(child)->text(0);
    }
    choices.push_back(std::move(choice));
  }
  TwndBind dialog(this);
  dialog.SetChoices(choices, applet->text(0), FromAnsi(applet->applet().Server),
                    FromAnsi(applet->applet().Sender));
  if (runDialog_(dialog) != QDialog::Accepted || dialog.Camera().isEmpty()) return;
  BindApplet(applet, dialog.Server(), dialog.Camera());
}

void TwndMain::acUnbindAppletExecute() {
  TreeNode* selected = pageTree_.Selected();
  if (selected == nullptr || selected->kind() != nkApplet) return;
  selected->applet().Server.clear();
  selected->applet().Sender.clear();
  PageTree::SetImage(selected, kUnboundAppletImage);
  if (selected == panelNode_) ShowProperties(selected);
  EnableApply();
}

void TwndMain::acEditAppletNameExecute() {
  if (TreeNode* selected = pageTree_.Selected()) {
    if (selected->kind() == nkApplet) {
      tvHTML_->editItem(selected, 0);
    } else if (selected->kind() == nkHtmlPage) {
      // The administrator's own editor when set, else the desktop's choice for the file.
      const QString editor = qEnvironmentVariable("VISUAL");
      startProgram_(editor.isEmpty() ? QStringLiteral("xdg-open") : editor,
                    {QFile::decodeName(QByteArray::fromStdString(selected->page().Path))});
    }
  }
  EnableApply();
}
