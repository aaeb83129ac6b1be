#include "configurator/wndmain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "configurator/addedpages.h"
#include "configurator/ansitext.h"
#include "configurator/documentsteps.h"
#include "configurator/editormessages.h"
#include "configurator/elidedlabel.h"
#include "configurator/formfont.h"
#include "configurator/labeldelegate.h"
#include "configurator/latinmnemonics.h"
#include "configurator/mydragobject.h"
#include "configurator/paneactions.h"
#include "configurator/pathtext.h"
#include "configurator/pictures.h"
#include "configurator/typedtext.h"
#include "configurator/windowheader.h"
#include "configurator/windowtexts.h"
#include "configurator/wndabout.h"
#include "configurator/wndbind.h"
#include "configurator/wndcredentials.h"
#include "platform/streamini.h"

namespace {

const QString kCaption = QString::fromUtf8(kProgramCaption.data(), kProgramCaption.size());
const QString kExplanation = FromUtf8(kWindowExplanation);

// The open dialog odHTML: several existing pages at once, from the web root on.
QStringList ChoosePagesWithDialog(QWidget* owner, const QString& webRoot) {
  QFileDialog dialog(owner, FromUtf8(kAddPagesCaption), webRoot);
  dialog.setFont(owner->font());
  dialog.setObjectName("odHTML");
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilter(FromUtf8(kPageFilterName));
  dialog.setOption(QFileDialog::ReadOnly, false);
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

}  // namespace

TwndMain::TwndMain(QString webRoot, QString configurationDirectory, QWidget* parent)
    : QWidget(parent),
      document_(PathBytes(webRoot), PathBytes(configurationDirectory)),
      questions_([this]() -> MessageSeam& { return *messages_; }, this),
      cameraEditor_(&document_, &questions_),
      appletEditor_(&document_, &questions_),
      messages_(std::make_unique<MessageBoxSeam>()),
      runDialog_([](QDialog& dialog) { return dialog.exec(); }),
      choosePages_([this, webRoot] { return ChoosePagesWithDialog(this, webRoot); }),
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
  ConnectCameraPane();
  ConnectPagePane();
  wndCredentials_ = new TwndCredentials(this);
  wndCredentials_->hide();
  document_.SetUnsavedObserver([this](bool unsaved) { btnApply_->setEnabled(unsaved); });
  watcher_ = new SiteWatcher(this);
  connect(watcher_, &SiteWatcher::FilesMayHaveChanged, this, &TwndMain::ShowOutsideChanges);
}

TwndMain::~TwndMain() {
  // The controls go after this window's own part, and a label editor still open commits
  // its text as it goes: nothing they report on the way may reach the window any more.
  for (NodeTree* tree : std::initializer_list<NodeTree*>{cameras_->tree(), pages_->tree()}) {
    if (auto* labels = dynamic_cast<LabelDelegate*>(tree->itemDelegate())) labels->Detach();
    tree->removeEventFilter(this);
  }
  for (QObject* child : findChildren<QObject*>())
    QObject::disconnect(child, nullptr, this, nullptr);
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

QLayout* TwndMain::BuildButtons() {
  // Alt and the underlined letter press each button.
  btnSave_ = new QPushButton(FromUtf8(kDoneButton));
  btnApply_ = new QPushButton(FromUtf8(kSaveButton));
  btnCancel_ = new QPushButton(FromUtf8(kCancelButton));
  btnAbout_ = new QPushButton(FromUtf8(kAboutButton));
  btnSave_->setObjectName("btnSave");
  btnApply_->setObjectName("btnApply");
  btnCancel_->setObjectName("btnCancel");
  btnAbout_->setObjectName("btnAbout");
  btnApply_->setEnabled(false);
  // What the window learnt of the files meanwhile: read again, or changed outside.
  status_ = new ElidedLabel;
  status_->setObjectName("lblStatus");
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {btnSave_, btnApply_, btnCancel_, btnAbout_}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  buttons->addWidget(status_, 1);
  connect(btnSave_, &QPushButton::clicked, this, &TwndMain::btnSaveClick);
  connect(btnApply_, &QPushButton::clicked, this, &TwndMain::btnApplyClick);
  connect(btnCancel_, &QPushButton::clicked, this, &TwndMain::btnCancelClick);
  connect(btnAbout_, &QPushButton::clicked, this, &TwndMain::btnAboutClick);
  // The same keys press them in a Latin layout: Alt+U, Alt+C, Alt+J, Alt+G.
  auto* latin = new LatinMnemonics(this);
  for (QPushButton* button : {btnSave_, btnApply_, btnCancel_, btnAbout_}) latin->Add(button);
  // Ctrl+S saves from anywhere in the window; the context menus show it.
  auto* save = new QAction(QStringLiteral("Сохранить"), this);
  save->setObjectName("acSave");
  save->setShortcut(QKeySequence::Save);
  addAction(save);
  connect(save, &QAction::triggered, this, &TwndMain::btnApplyClick);
  cameras_->AddWindowAction(save);
  pages_->AddWindowAction(save);
  // Escape asks and closes from any control; an open editor takes it first, to cancel.
  auto* escape = new QShortcut(QKeySequence::Cancel, this);
  escape->setObjectName("scClose");
  connect(escape, &QShortcut::activated, this, &QWidget::close);
  return buttons;
}

void TwndMain::BuildLayout() {
  // A first size that shows a site's usual names whole, centred on the desktop.
  resize(680, 600);
  setMinimumSize(480, 420);
  if (const QScreen* desktop = screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(desktop->availableGeometry().center());
    move(frame.topLeft());
  }
  cameras_ = new CameraPane;
  pages_ = new PagePane;
  panel_ = new PropertyPanel;
  // The trees share the width as the administrator drags the splitter between them.
  auto* trees = new QSplitter(Qt::Horizontal);
  trees->setObjectName("splitterTrees");
  trees->setChildrenCollapsible(false);
  trees->addWidget(cameras_);
  trees->addWidget(pages_);
  trees->setStretchFactor(0, 1);
  trees->setStretchFactor(1, 1);
  // The trees take what the window grows by; the panel may be dragged taller, and is at
  // first as tall as its seven rows need.
  auto* treesAndPanel = new QSplitter(Qt::Vertical);
  treesAndPanel->setObjectName("splitterBody");
  treesAndPanel->setChildrenCollapsible(false);
  treesAndPanel->addWidget(trees);
  treesAndPanel->addWidget(panel_);
  treesAndPanel->setStretchFactor(0, 1);
  treesAndPanel->setStretchFactor(1, 0);
  treesAndPanel->setSizes({QWIDGETSIZE_MAX, 0});
  auto* body = new QFrame;
  body->setObjectName("Bevel1");
  body->setFrameShape(QFrame::StyledPanel);
  auto* bodyLayout = new QVBoxLayout(body);
  bodyLayout->addWidget(treesAndPanel, 1);
  bodyLayout->addLayout(BuildButtons());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(MakeWindowHeader(kExplanation));
  layout->addWidget(body, 1);
  // Tab goes from each tree's filter to the tree and its tool buttons, to the panel, to
  // the buttons.
  std::vector<QWidget*> chain = cameras_->TabChain();
  const std::vector<QWidget*> pageChain = pages_->TabChain();
  chain.insert(chain.end(), pageChain.begin(), pageChain.end());
  chain.insert(chain.end(), {panel_->table(), btnSave_, btnApply_, btnCancel_, btnAbout_});
  for (size_t index = 0; index + 1 < chain.size(); ++index) {
    setTabOrder(chain[index], chain[index + 1]);
  }
  connect(panel_, &PropertyPanel::Edited, this, [this] {
    if (PagePlace* applet = std::get_if<PagePlace>(&panelSubject_)) {
      CommitProperties(CommitOrigin::kPanel, pages_->tree()->NodeAt(*applet));
    }
  });
}

void TwndMain::ConnectCameraPane() {
  connect(cameras_->addServer, &QAction::triggered, this, &TwndMain::acConfAddServerExecute);
  connect(cameras_->addCamera, &QAction::triggered, this, &TwndMain::acConfAddSenderExecute);
  connect(cameras_->editAddress, &QAction::triggered, this, &TwndMain::acConfEditExecute);
  connect(cameras_->renameCamera, &QAction::triggered, this, &TwndMain::acConfEditExecute);
  connect(cameras_->remove, &QAction::triggered, this, &TwndMain::acConfDeleteExecute);
  connect(cameras_->setAccount, &QAction::triggered, this, &TwndMain::acSetCredentExecute);
  CameraTree* tree = cameras_->tree();
  tree->setItemDelegate(new LabelDelegate(
      tree,
      [this](TreeNode* node, const QString& text) {
        const std::optional<CameraPlace> place = cameras_->tree()->PlaceOf(node);
        // The label keeps the old text when the editor refused the new one.
        return place && cameraEditor_.RenameNode(*place, Utf16Of(node->text(0)), Utf16Of(text)) ==
                            CameraEditor::Rename::kTaken
                   ? text
                   : node->text(0);
      },
      [this] { ShowDocument(); }));
  connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
    if (!refreshing_ && current != nullptr) ShowProperties(current);
  });
  tree->installEventFilter(this);
}

void TwndMain::ConnectPagePane() {
  connect(pages_->addPages, &QAction::triggered, this, &TwndMain::acAddHTMLFilesExecute);
  connect(pages_->edit, &QAction::triggered, this, &TwndMain::acEditAppletNameExecute);
  connect(pages_->bind, &QAction::triggered, this, &TwndMain::acBindAppletExecute);
  connect(pages_->unbind, &QAction::triggered, this, &TwndMain::acUnbindAppletExecute);
  connect(pages_->removePage, &QAction::triggered, this, &TwndMain::acRemoveHTMLFileExecute);
  pages_->appletBinding = [this](const PagePlace& place) {
    const TNodeApplet& record = document_.applet({place.page, *place.applet}).applet;
    return !record.Server.empty() || !record.Sender.empty() ? AppletBinding::kNamesCamera
                                                            : AppletBinding::kNamesNothing;
  };
  PageTree* tree = pages_->tree();
  tree->setItemDelegate(new LabelDelegate(
      tree, [this](TreeNode* node, const QString& text) { return PageEdited(node, text); }));
  // Leaving an applet commits the panel first; a refused commit keeps the applet selected.
  tree->SetLeaveGuard([this](QTreeWidgetItem* current) {
    return refreshing_ || CommitProperties(CommitOrigin::kPageTree, current);
  });
  connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
    if (!refreshing_) ShowProperties(current);
  });
  connect(tree, &PageTree::CameraDropped, this, &TwndMain::BindApplet);
  tree->installEventFilter(this);
}

TreeNode* TwndMain::PanelNode() const {
  if (const auto* camera = std::get_if<CameraPlace>(&panelSubject_)) {
    return cameras_->tree()->NodeAt(*camera);
  }
  if (const auto* page = std::get_if<PagePlace>(&panelSubject_)) {
    return pages_->tree()->NodeAt(*page);
  }
  return nullptr;
}

TMyDragObject* TwndMain::tvConfigurationStartDrag() { return cameras_->tree()->StartDrag(); }

void TwndMain::ShowDocument() {
  refreshing_ = true;
  cameras_->tree()->Show(document_.servers());
  pages_->tree()->Show(document_);
  refreshing_ = false;
  cameras_->UpdateActions();
  // The panel's subject may be gone; what it shows is the document's now.
  if (TreeNode* node = PanelNode()) {
    ShowProperties(node);
  } else {
    panelSubject_ = std::monostate();
    panel_->Clear();
  }
}

void TwndMain::FormActivate() {
  if (activated_) return;
  activated_ = true;
  if (!LoadServersTelling(document_, questions_).ok()) {
    // The sequence goes on; the window closes once it is done.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  }
  LoadPages();
  ShowDocument();
  TellUnreadablePages(document_, questions_);
  pages_->tree()->expandAll();
  watcher_->Watch(document_);
  // Taking the focus shows the selected page in the panel.
  pages_->tree()->setFocus();
  ShowProperties(pages_->tree()->currentItem());
}

void TwndMain::LoadPages() {
  // A load that takes longer than half a second shows how far it got, and may be
  // stopped: the pages read until then are shown.
  QProgressDialog progress(QStringLiteral("Загрузка страниц..."), QStringLiteral("Прервать"), 0, 1,
                           this);
  progress.setWindowTitle(kCaption);
  progress.setFont(font());
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  const std::vector<std::string> remembered = RememberedPages();
  const bool completed = document_.LoadPages(remembered, [&progress](size_t done, size_t total) {
    progress.setMaximum(static_cast<int>(total));
    progress.setValue(static_cast<int>(done));
    return !progress.wasCanceled();
  });
  if (!completed) {
    status_->SetFullText(
        QStringLiteral("Загрузка страниц прервана: показаны страницы, прочитанные "
                       "до этого."));
  }
  // The pages gone since an earlier session are forgotten.
  const std::vector<std::string> kept = document_.PagesToRemember();
  if (kept != remembered) RememberPages(kept);
}

void TwndMain::ShowOutsideChanges() {
  const std::vector<OutsideChange> changes = document_.CheckOutsideChanges();
  // A file replaced by a rename lost its watch; a page may have come or gone.
  watcher_->Watch(document_);
  if (changes.empty()) return;
  ShowDocument();
  status_->SetFullText(QString::fromStdString(OutsideChangesStatus(changes)));
}

bool TwndMain::SaveAll() {
  if (TreeNode* node = PanelNode()) CommitProperties(CommitOrigin::kSave, node);
  const SaveReport report = SaveAsking(document_, questions_);
  ShowDocument();
  TellSaveReport(report, questions_);
  if (report.Complete()) {
    RememberPages(document_.PagesToRemember());
    watcher_->Watch(document_);
    status_->SetFullText(QString());
  }
  return report.Complete();
}

void TwndMain::btnSaveClick() {
  // A configuration that could not be saved keeps the window open, so nothing is lost.
  if (SaveAll()) close();
}

void TwndMain::btnApplyClick() { SaveAll(); }

void TwndMain::btnCancelClick() { close(); }

void TwndMain::btnAboutClick() {
  auto* about = new TwndAbout(this);
  runDialog_(*about);
}

void TwndMain::closeEvent(QCloseEvent* event) {
  // What is still being typed counts: a label's editor and the panel's are taken first.
  cameras_->tree()->CommitOpenEditor();
  pages_->tree()->CommitOpenEditor();
  panel_->CommitOpenEditor();
  if (!HasUnsavedChanges()) {
    event->accept();
    return;
  }
  switch (AskBeforeClose(document_, questions_)) {
    case CloseStep::kSaveThenClose:
      // A save that failed keeps the window open, so nothing is lost.
      event->setAccepted(SaveAll());
      return;
    case CloseStep::kClose:
      event->accept();
      return;
    case CloseStep::kStay:
      event->ignore();
      return;
  }
}

bool TwndMain::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::WindowActivate && activated_) {
    // Back from an editor that wrote a page in place, which a folder's watch misses.
    watcher_->LookSoon();
  }
  if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) && !activated_) {
    FormActivate();
  }
  return handled;
}

bool TwndMain::eventFilter(QObject* watched, QEvent* event) {
  // Entering a tree shows its selected node in the panel.
  if ((watched == cameras_->tree() || watched == pages_->tree()) &&
      event->type() == QEvent::FocusIn) {
    ShowProperties(static_cast<QTreeWidget*>(watched)->currentItem());
  }
  return QWidget::eventFilter(watched, event);
}

void TwndMain::ShowProperties(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  if (item->treeWidget() == cameras_->tree()) {
    const std::optional<CameraPlace> place = cameras_->tree()->PlaceOf(item);
    if (!place) return;
    panelSubject_ = *place;
    cameras_->EnableAccountFor(place->camera ? ShownNode::kOther : ShownNode::kServer);
    panel_->ShowRows(BoundAppletRows(document_, *place));
    return;
  }
  const std::optional<PagePlace> place = pages_->tree()->PlaceOf(item);
  if (!place) return;
  panelSubject_ = *place;
  cameras_->EnableAccountFor(ShownNode::kOther);
  if (place->applet) {
    panel_->ShowApplet(document_.applet({place->page, *place->applet}).applet);
  } else {
    panel_->ShowRows(PageRows(document_.pages()[place->page]));
  }
}

bool TwndMain::CommitProperties(CommitOrigin origin, QTreeWidgetItem* item) {
  const std::optional<PagePlace> place = item != nullptr && item->treeWidget() == pages_->tree()
                                             ? pages_->tree()->PlaceOf(item)
                                             : std::nullopt;
  // The panel holds what was typed for the applet it shows; any other has nothing pending.
  if (!place || !place->applet || panelSubject_ != PanelSubject(*place)) return true;
  return panel_->CommitApplet(&document_, {place->page, *place->applet}, origin, questions_);
}

QString TwndMain::PageEdited(TreeNode* node, const QString& text) {
  // An applet's caption is its name in the page; a page's caption is only shown.
  const std::optional<PagePlace> place = pages_->tree()->PlaceOf(node);
  if (!place || !place->applet) return text;
  return appletEditor_.Rename({place->page, *place->applet}, Utf16Of(text)) ? text : node->text(0);
}

void TwndMain::acConfAddServerExecute() {
  const size_t server = document_.AddServer(document_.NextServerName());
  ShowDocument();
  // Selecting after the editor opened would close it again, so select first.
  TreeNode* node = cameras_->tree()->NodeAt({server, std::nullopt});
  cameras_->tree()->setCurrentItem(node);
  cameras_->tree()->editItem(node, 0);
}

void TwndMain::acConfAddSenderExecute() {
  const std::optional<CameraPlace> selected = cameras_->tree()->Selected();
  if (!selected) return;
  const size_t camera =
      document_.AddCamera(selected->server, document_.NextCameraName(selected->server));
  ShowDocument();
  TreeNode* node = cameras_->tree()->NodeAt({selected->server, camera});
  cameras_->tree()->NodeAt({selected->server, std::nullopt})->setExpanded(true);
  cameras_->tree()->setCurrentItem(node);
  cameras_->tree()->editItem(node, 0);
}

void TwndMain::acConfEditExecute() {
  if (QTreeWidgetItem* selected = cameras_->tree()->currentItem()) {
    cameras_->tree()->editItem(selected, 0);
  }
}

void TwndMain::acConfDeleteExecute() {
  const std::optional<CameraPlace> selected = cameras_->tree()->Selected();
  if (!selected || !cameraEditor_.DeleteNode(*selected)) return;
  // The selection moves on to a neighbour; a panel that showed a camera shows it then.
  const bool panelOnCameras = std::holds_alternative<CameraPlace>(panelSubject_);
  if (panelOnCameras) panelSubject_ = std::monostate();
  ShowDocument();
  if (panelOnCameras) ShowProperties(cameras_->tree()->currentItem());
}

void TwndMain::acSetCredentExecute() {
  const std::optional<CameraPlace> selected = cameras_->tree()->Selected();
  if (!selected || selected->camera) return;
  const TConfServer& server = document_.servers()[selected->server];
  wndCredentials_->setWindowTitle(
      QString::fromStdString(cameraEditor_.CredentialsCaption(selected->server)));
  wndCredentials_->SetCredentials(FromAnsi(server.Login), FromAnsi(server.Password));
  if (runDialog_(*wndCredentials_) != QDialog::Accepted) return;
  if (!cameraEditor_.SetAccount(selected->server, Utf16Of(wndCredentials_->Login()),
                                Utf16Of(wndCredentials_->Password()))) {
    return;
  }
  ShowDocument();
}

void TwndMain::acAddHTMLFilesExecute() {
  std::vector<std::string> paths;
  for (const QString& path : choosePages_()) paths.push_back(PathBytes(path));
  const std::optional<size_t> lastAdded = AddPagesTelling(document_, paths, questions_);
  if (!lastAdded) return;
  ShowDocument();
  TreeNode* node = pages_->tree()->NodeAt({*lastAdded, std::nullopt});
  node->setExpanded(true);
  pages_->tree()->setCurrentItem(node);
  ShowProperties(node);
}

void TwndMain::acRemoveHTMLFileExecute() {
  const std::optional<PagePlace> selected = pages_->tree()->Selected();
  if (!selected || selected->applet) return;
  if (panelSubject_ != PanelSubject()) panelSubject_ = std::monostate();
  document_.RemovePage(selected->page);
  ShowDocument();
}

bool TwndMain::BindApplet(QTreeWidgetItem* applet, const QString& server, const QString& camera) {
  // The applet bound becomes the selected one first. When the applet selected so far
  // keeps the selection (its panel values are refused), nothing is bound.
  pages_->tree()->setCurrentItem(applet);
  const std::optional<PagePlace> place = pages_->tree()->PlaceOf(applet);
  if (pages_->tree()->currentItem() != applet || !place || !place->applet) return false;
  const AppletAddress address{place->page, *place->applet};
  appletEditor_.Bind(address, ToAnsi(server), ToAnsi(camera));
  pages_->tree()->RefreshPictures(document_);
  ShowProperties(applet);
  appletEditor_.WarnIfAnonymousWithoutAccount(address);
  return true;
}

void TwndMain::acBindAppletExecute() {
  const std::optional<PagePlace> place = pages_->tree()->Selected();
  if (!place || !place->applet) return;
  std::vector<BindChoice> choices;
  for (const TConfServer& server : document_.servers()) {
    BindChoice choice{FromAnsi(server.Address), {}};
    for (const std::string& camera : server.Senders) choice.cameras << FromAnsi(camera);
    choices.push_back(std::move(choice));
  }
  const PageApplet& applet = document_.applet({place->page, *place->applet});
  TwndBind dialog(this);
  dialog.SetChoices(choices, FromAnsi(applet.caption), FromAnsi(applet.applet.Server),
                    FromAnsi(applet.applet.Sender));
  if (runDialog_(dialog) != QDialog::Accepted || dialog.Camera().isEmpty()) return;
  BindApplet(pages_->tree()->currentItem(), dialog.Server(), dialog.Camera());
}

void TwndMain::acUnbindAppletExecute() {
  const std::optional<PagePlace> place = pages_->tree()->Selected();
  if (!place || !place->applet) return;
  document_.Unbind(AppletAddress{place->page, *place->applet});
  pages_->tree()->RefreshPictures(document_);
  if (panelSubject_ == PanelSubject(*place)) ShowProperties(pages_->tree()->currentItem());
}

void TwndMain::acEditAppletNameExecute() {
  const std::optional<PagePlace> place = pages_->tree()->Selected();
  if (!place) return;
  if (place->applet) {
    pages_->tree()->editItem(pages_->tree()->currentItem(), 0);
    return;
  }
  // The administrator's own editor when set, else the desktop's choice for the file.
  const QString editor = qEnvironmentVariable("VISUAL");
  startProgram_(editor.isEmpty() ? QStringLiteral("xdg-open") : editor,
                {PathText(document_.pages()[place->page].path)});
}
