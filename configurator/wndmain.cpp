#include "configurator/wndmain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <set>

#include "configurator/addedpages.h"
#include "configurator/ansitext.h"
#include "configurator/formfont.h"
#include "configurator/labeldelegate.h"
#include "configurator/messagetexts.h"
#include "configurator/mydragobject.h"
#include "configurator/pictures.h"
#include "configurator/systemerror.h"
#include "configurator/wndabout.h"
#include "configurator/wndbind.h"
#include "configurator/wndcredentials.h"

namespace {

const QString kCaption = QStringLiteral("Конфигуратор веб-трансляции ZORIVEX");
const QString kExplanation = QStringLiteral(
    " Данная утилита предназначена для настройки веб - трансляции ZORIVEX. Выберите доступную "
    "камеру и перетаскиванием назначьте камеру для видеоокна на интернет странице.");
const QString kErrorCaption = QStringLiteral("Ошибка");

QString PathText(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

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

QStringList QtList(const std::vector<std::string>& paths) {
  QStringList list;
  for (const std::string& path : paths) list << PathText(path);
  return list;
}

}  // namespace

TwndMain::TwndMain(QString webRoot, QString configurationDirectory, QWidget* parent)
    : QWidget(parent),
      document_(PathBytes(webRoot), PathBytes(configurationDirectory)),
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
  // Another program's saves come as bursts of folder changes: one look after the last.
  watcher_ = new QFileSystemWatcher(this);
  outsideChanges_ = new QTimer(this);
  outsideChanges_->setSingleShot(true);
  outsideChanges_->setInterval(200);
  connect(watcher_, &QFileSystemWatcher::directoryChanged, outsideChanges_,
          qOverload<>(&QTimer::start));
  connect(outsideChanges_, &QTimer::timeout, this, &TwndMain::ShowOutsideChanges);
}

TwndMain::~TwndMain() {
  // The controls go after this window's own part, and a label editor still open commits
  // its text as it goes: nothing they report on the way may reach the window any more.
  for (NodeTree* tree : std::initializer_list<NodeTree*>{cameras_->tree(), pages_->tree()}) {
    if (auto* labels = dynamic_cast<LabelDelegate*>(tree->itemDelegate())) labels->Detach();
    tree->removeEventFilter(this);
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

QWidget* TwndMain::BuildHeader() {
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
  auto* layout = new QHBoxLayout(header);
  layout->setContentsMargins(0, 0, 6, 0);
  layout->addWidget(headerPicture);
  layout->addWidget(explanation, 1);
  return header;
}

QLayout* TwndMain::BuildButtons() {
  btnSave_ = new QPushButton(QStringLiteral("Готово"));
  btnApply_ = new QPushButton(QStringLiteral("Сохранить"));
  btnCancel_ = new QPushButton(QStringLiteral("Отмена"));
  btnAbout_ = new QPushButton(QStringLiteral("О программе..."));
  btnSave_->setObjectName("btnSave");
  btnApply_->setObjectName("btnApply");
  btnCancel_->setObjectName("btnCancel");
  btnAbout_->setObjectName("btnAbout");
  btnApply_->setEnabled(false);
  // What the window learnt of the files meanwhile: read again, or changed outside.
  status_ = new QLabel;
  status_->setObjectName("lblStatus");
  status_->setWordWrap(true);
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
  auto* save = new QShortcut(QKeySequence::Save, this);
  save->setObjectName("scSave");
  connect(save, &QShortcut::activated, this, &TwndMain::btnApplyClick);
  return buttons;
}

void TwndMain::BuildLayout() {
  // The classic layout is the initial size, centred on the desktop.
  resize(550, 580);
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
  layout->addWidget(BuildHeader());
  layout->addWidget(body, 1);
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
      tree, [this](TreeNode* node, const QString& text) { return CameraEdited(node, text); },
      [this] { pages_->tree()->RefreshPictures(document_); }));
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
  pages_->appletIsBound = [this](const PagePlace& place) {
    const TNodeApplet& record = document_.applet({place.page, *place.applet}).applet;
    return !record.Server.empty() || !record.Sender.empty();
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

void TwndMain::ShowMessage(const QString& text, const QString& caption, MessageIcon icon) {
  messages_->Show(this, text, caption, icon);
}

QString TwndMain::ConfigurationFile() const { return PathText(document_.configurationPath()); }

bool TwndMain::AcceptTypedText(const QString& text, TextDestination destination) {
  const TextCheck check = CheckStorableText(Utf16Of(text), destination);
  if (check.problem == TextProblem::kNone) return true;
  ShowMessage(RefusedTextMessage(check), kErrorCaption, MessageIcon::kWarning);
  return false;
}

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
  const platform::Status servers = document_.LoadServers();
  if (!servers.ok()) {
    ShowMessage(QStringLiteral("Конфигурация недоступна. Не удается прочитать файл %1: %2.")
                    .arg(ConfigurationFile(), SystemErrorText(servers.systemError())),
                kErrorCaption, MessageIcon::kError);
    // The sequence goes on; the window closes once it is done.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  }
  LoadPages();
  ShowDocument();
  pages_->tree()->expandAll();
  WatchFolders();
  // Taking the focus shows the selected page in the panel.
  pages_->tree()->setFocus();
  ShowProperties(pages_->tree()->currentItem());
}

void TwndMain::LoadPages() {
  // A load that takes longer than half a second shows how far it got.
  QProgressDialog progress(QStringLiteral("Загрузка страниц..."), QString(), 0, 1, this);
  progress.setWindowTitle(kCaption);
  progress.setFont(font());
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  std::vector<std::string> remembered;
  for (const QString& path : RememberedPages()) remembered.push_back(PathBytes(path));
  document_.LoadPages(remembered, [&progress](size_t done, size_t total) {
    progress.setMaximum(static_cast<int>(total));
    progress.setValue(static_cast<int>(done));
  });
  // The pages gone since an earlier session are forgotten.
  const std::vector<std::string> kept = document_.PagesToRemember();
  if (kept != remembered) RememberPages(QtList(kept));
}

void TwndMain::WatchFolders() {
  // Folders, not files: a file replaced by a rename loses its watch, and a thousand pages
  // must not take a thousand watches.
  std::set<QString> folders{QFileInfo(ConfigurationFile()).absolutePath(),
                            QDir(PathText(document_.webRoot())).absolutePath()};
  for (const DocumentPage& page : document_.pages()) {
    if (page.origin == PageOrigin::kAdded) folders.insert(QFileInfo(PathText(page.path)).absolutePath());
  }
  const QStringList watched = watcher_->directories();
  for (const QString& folder : folders) {
    if (!watched.contains(folder) && QFileInfo(folder).isDir()) watcher_->addPath(folder);
  }
}

void TwndMain::ShowOutsideChanges() {
  const std::vector<OutsideChange> changes = document_.CheckOutsideChanges();
  if (changes.empty()) return;
  QStringList reread;
  QStringList kept;
  for (const OutsideChange& change : changes) {
    const QString name = QFileInfo(PathText(change.path)).fileName();
    (change.kind == OutsideChange::Kind::kReread ? reread : kept) << name;
  }
  if (!reread.isEmpty()) ShowDocument();
  QStringList status;
  if (!reread.isEmpty()) {
    status << QStringLiteral("Другая программа изменила %1: прочитано заново.").arg(reread.join(", "));
  }
  if (!kept.isEmpty()) {
    status << QStringLiteral("Другая программа изменила %1: ваши изменения будут сохранены "
                             "поверх её изменений.")
                  .arg(kept.join(", "));
  }
  status_->setText(status.join(' '));
}

bool TwndMain::SaveAll() {
  if (TreeNode* node = PanelNode()) CommitProperties(CommitOrigin::kSave, node);
  const SaveReport report = document_.Save([this](const std::vector<ServerConflict>& conflicts) {
    return messages_->Ask(this, ServerConflictsQuestion(ConfigurationFile(), conflicts), kCaption,
                          AnswerChoice::kOverwriteCancel) == MessageAnswer::kYes;
  });
  ShowDocument();
  ShowSaveReport(report);
  if (report.Complete()) {
    RememberPages(QtList(document_.PagesToRemember()));
    WatchFolders();
    status_->clear();
  }
  return report.Complete();
}

void TwndMain::ShowSaveReport(const SaveReport& report) {
  for (const FileSaveReport& file : report.files) {
    const QString path = PathText(file.path);
    const QString reason = SystemErrorText(file.status.systemError());
    if (file.outcome == SaveOutcome::kFailed && !file.page) {
      ShowMessage(QStringLiteral("Невозможно сохранить конфигурацию в файл %1: %2.").arg(path, reason),
                  kErrorCaption, MessageIcon::kError);
    } else if (file.outcome == SaveOutcome::kFailed) {
      ShowMessage(path + "\n" + reason,
                  file.status.failedReading() ? QStringLiteral("Не удается открыть файл")
                                              : QStringLiteral("Не удается сохранить файл"),
                  MessageIcon::kError);
    }
    if (!file.refused.empty()) {
      ShowMessage(path + "\n\n" + WriteProblemsMessage(file.refused),
                  QStringLiteral("Не все значения записаны в страницу"), MessageIcon::kWarning);
    }
    if (!file.appletConflicts.empty() || !file.unmatched.empty()) {
      ShowMessage(path + "\n\n" + AppletConflictsMessage(file.appletConflicts, file.unmatched),
                  QStringLiteral("Страница изменена другой программой"), MessageIcon::kWarning);
    }
  }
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
  if (event->type() == QEvent::WindowActivate && activated_) {
    // Back from an editor that wrote a page in place, which a folder's watch misses.
    outsideChanges_->start();
  }
  if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) && !activated_) {
    FormActivate();
  }
  return handled;
}

bool TwndMain::eventFilter(QObject* watched, QEvent* event) {
  const bool cameras = watched == cameras_->tree();
  const bool pages = watched == pages_->tree();
  if ((cameras || pages) && event->type() == QEvent::FocusIn) {
    ShowProperties(static_cast<QTreeWidget*>(watched)->currentItem());
  } else if ((cameras || pages) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (cameras && key == Qt::Key_F2) {
      acConfEditExecute();
      return true;
    }
    if (cameras && key == Qt::Key_Delete) {
      acConfDeleteExecute();
      return true;
    }
    if (pages && key == Qt::Key_F2) {
      if (const std::optional<PagePlace> place = pages_->tree()->Selected(); place && place->applet) {
        pages_->tree()->editItem(pages_->tree()->currentItem(), 0);
      }
      return true;
    }
    if (pages && key == Qt::Key_Delete) {
      acRemoveHTMLFileExecute();
      return true;
    }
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

void TwndMain::ShowProperties(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  if (item->treeWidget() == cameras_->tree()) {
    const std::optional<CameraPlace> place = cameras_->tree()->PlaceOf(item);
    if (!place) return;
    panelSubject_ = *place;
    cameras_->setAccount->setEnabled(!place->camera);
    ShowBoundApplets(*place);
    return;
  }
  const std::optional<PagePlace> place = pages_->tree()->PlaceOf(item);
  if (!place) return;
  panelSubject_ = *place;
  cameras_->setAccount->setEnabled(false);
  if (place->applet) {
    panel_->ShowApplet(AppletPanelValues(document_.applet({place->page, *place->applet}).applet));
  } else {
    panel_->ShowReadOnly(
        {{QStringLiteral("Путь расположения"), PathText(document_.pages()[place->page].path)}});
  }
}

void TwndMain::ShowBoundApplets(const CameraPlace& place) {
  // A server shows every applet that names it, a camera those that name it and its
  // server: one row a page and applet.
  const TConfServer& server = document_.servers()[place.server];
  const std::vector<AppletAddress> applets = document_.AppletsBoundTo(
      server.Address, place.camera ? &server.Senders[*place.camera] : nullptr);
  std::vector<std::pair<QString, QString>> rows{
      {QStringLiteral("Привязано апплетов"), QString::number(applets.size())}};
  for (const AppletAddress& address : applets) {
    const PageApplet& applet = document_.applet(address);
    const QString caption = FromAnsi(applet.caption);
    rows.emplace_back(QFileInfo(PathText(document_.pages()[address.page].path)).fileName(),
                      place.camera ? caption
                                   : QStringLiteral("%1 (%2)").arg(caption, FromAnsi(applet.applet.Sender)));
  }
  panel_->ShowReadOnly(rows);
}

bool TwndMain::CommitProperties(CommitOrigin origin, QTreeWidgetItem* item) {
  const std::optional<PagePlace> place =
      item != nullptr && item->treeWidget() == pages_->tree() ? pages_->tree()->PlaceOf(item)
                                                               : std::nullopt;
  // The panel holds what was typed for the applet it shows; any other has nothing pending.
  if (!place || !place->applet || panelSubject_ != PanelSubject(*place)) return true;
  const AppletAddress address{place->page, *place->applet};
  const TNodeApplet& applet = document_.applet(address).applet;
  AppletValues values;
  for (size_t index = 0; index < kAppletRowCount; ++index) {
    const QString text = panel_->Value(kAppletRows[index].row);
    if (kAppletRows[index].kind == RowKind::kFreeText &&
        !AcceptTypedText(text, TextDestination::kPage)) {
      panel_->SetValueQuietly(kAppletRows[index].row, FromAnsi(AppletPanelValues(applet)[index]));
      panel_->TakeFocus();
      return false;
    }
    values[index] = ToAnsi(text);
  }
  const AppletCommit commit = CommitAppletValues(
      origin, values, applet, document_.AccountOf(ToAnsi(panel_->Value(AppletRow::kServer))));
  if (commit.anonymousAccessRefused) {
    ShowMessage(QStringLiteral("Необходимо указать логин и пароль для ан") + QChar('o') +
                    QStringLiteral("нимного доступа"),
                kErrorCaption, MessageIcon::kWarning);
    panel_->SetValueQuietly(AppletRow::kAnonymousAccess, PropertyList::kNo);
    panel_->KeepFocus(AppletRow::kAnonymousAccess);
  }
  switch (commit.outcome) {
    case CommitOutcome::kEmptySizeDropped:
      return false;
    case CommitOutcome::kSizeNotInteger:
      ShowMessage(QStringLiteral("Ожидается целочисленый параметр"), kErrorCaption,
                  MessageIcon::kWarning);
      panel_->TakeFocus();
      return false;
    case CommitOutcome::kWritten:
      break;
  }
  document_.SetApplet(address, commit.applet);
  return true;
}

QString TwndMain::CameraEdited(TreeNode* node, const QString& text) {
  const QString oldText = node->text(0);
  const std::optional<CameraPlace> place = cameras_->tree()->PlaceOf(node);
  if (text == oldText || !place) return oldText;
  const bool server = !place->camera;
  if (!AcceptTypedText(text, server ? TextDestination::kSectionName : TextDestination::kKeyValue)) {
    return oldText;
  }
  const std::string newName = ToAnsi(text);
  if (server && document_.CheckServerAddress(place->server, newName) != NameCheck::kAccepted) {
    ShowMessage(QStringLiteral("Сервер с таким адресом уже существует!"), QString(),
                MessageIcon::kError);
    return oldText;
  }
  if (!server &&
      document_.CheckCameraName(place->server, *place->camera, newName) != NameCheck::kAccepted) {
    ShowMessage(QStringLiteral("Камера с таким именем уже существует!"), QString(),
                MessageIcon::kError);
    return oldText;
  }
  // The applets bound to the old name may follow it to the new one.
  if (server) {
    const std::vector<AppletAddress> bound = document_.RenameServer(place->server, newName);
    FollowBindings(bound,
                   QStringLiteral("Апплетов, привязанных к серверу «%1»: %2 (страниц: %3).\n"
                                  "Привязать их к серверу «%4»?"),
                   oldText, text, [&] { document_.SetServerOf(bound, newName); });
  } else {
    const std::vector<AppletAddress> bound =
        document_.RenameCamera(place->server, *place->camera, newName);
    FollowBindings(bound,
                   QStringLiteral("Апплетов, привязанных к камере «%1»: %2 (страниц: %3).\n"
                                  "Привязать их к камере «%4»?"),
                   oldText, text, [&] { document_.SetCameraOf(bound, newName); });
  }
  return text;
}

QString TwndMain::PageEdited(TreeNode* node, const QString& text) {
  // An applet's caption is its name in the page; a page's caption is only shown.
  const std::optional<PagePlace> place = pages_->tree()->PlaceOf(node);
  if (!place || !place->applet) return text;
  if (!AcceptTypedText(text, TextDestination::kPage)) return node->text(0);
  document_.RenameApplet({place->page, *place->applet}, ToAnsi(text));
  return text;
}

void TwndMain::FollowBindings(const std::vector<AppletAddress>& applets, const QString& question,
                              const QString& oldName, const QString& newName,
                              const std::function<void()>& follow) {
  if (applets.empty()) return;
  std::set<size_t> pages;
  for (const AppletAddress& applet : applets) pages.insert(applet.page);
  const QString count = QString::number(applets.size());
  const QString pageCount = QString::number(pages.size());
  const QString text = newName.isNull() ? question.arg(oldName, count, pageCount)
                                        : question.arg(oldName, count, pageCount, newName);
  if (messages_->Ask(this, text, QStringLiteral("Привязка апплетов"), AnswerChoice::kYesNo) !=
      MessageAnswer::kYes) {
    return;
  }
  follow();
  if (std::holds_alternative<PagePlace>(panelSubject_)) ShowProperties(PanelNode());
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
  if (!selected) return;
  const TConfServer& server = document_.servers()[selected->server];
  const QString name = FromAnsi(selected->camera ? server.Senders[*selected->camera] : server.Address);
  if (!selected->camera && !server.Senders.empty() &&
      messages_->Ask(this,
                     QStringLiteral("Удалить сервер «%1» вместе с его камерами (%2)?")
                         .arg(name, QString::number(server.Senders.size())),
                     QStringLiteral("Удаление сервера"),
                     AnswerChoice::kYesNo) != MessageAnswer::kYes) {
    return;
  }
  // The applets that were bound through the deleted node, and are no longer, may be
  // unbound; another server of the same address may still hold their camera.
  const std::vector<AppletAddress> lost = selected->camera
                                              ? document_.DeleteCamera(selected->server, *selected->camera)
                                              : document_.DeleteServer(selected->server);
  if (std::holds_alternative<CameraPlace>(panelSubject_)) panelSubject_ = std::monostate();
  ShowDocument();
  FollowBindings(lost,
                 selected->camera
                     ? QStringLiteral("Апплетов, привязанных к удалённой камере «%1»: %2 "
                                      "(страниц: %3).\nОтвязать их?")
                     : QStringLiteral("Апплетов, привязанных к удалённому серверу «%1»: %2 "
                                      "(страниц: %3).\nОтвязать их?"),
                 name, QString(), [&] { document_.Unbind(lost); });
  pages_->tree()->RefreshPictures(document_);
}

void TwndMain::acSetCredentExecute() {
  const std::optional<CameraPlace> selected = cameras_->tree()->Selected();
  if (!selected || selected->camera) return;
  const TConfServer& server = document_.servers()[selected->server];
  wndCredentials_->setWindowTitle(
      QStringLiteral("Анонимный доступ к серверу %1").arg(FromAnsi(server.Address)));
  wndCredentials_->SetCredentials(FromAnsi(server.Login), FromAnsi(server.Password));
  if (runDialog_(*wndCredentials_) != QDialog::Accepted) return;
  // An account the file cannot keep is refused whole; the old one stays.
  if (!AcceptTypedText(wndCredentials_->Login(), TextDestination::kKeyValue) ||
      !AcceptTypedText(wndCredentials_->Password(), TextDestination::kKeyValue)) {
    return;
  }
  document_.SetAccount(selected->server, ToAnsi(wndCredentials_->Login()),
                       ToAnsi(wndCredentials_->Password()));
  ShowDocument();
}

void TwndMain::acAddHTMLFilesExecute() {
  std::optional<size_t> lastAdded;
  for (const QString& path : choosePages_()) {
    // The same path, byte for byte, is refused; the page stays where it is on disk.
    if (document_.AddPage(PathBytes(path)) == SiteDocument::PageAddition::kAlreadyListed) {
      ShowMessage(path, QStringLiteral("Такой файл уже существует и не будет добавлен"),
                  MessageIcon::kWarning);
      continue;
    }
    lastAdded = document_.pages().size() - 1;
  }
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
  document_.Bind({place->page, *place->applet}, ToAnsi(server), ToAnsi(camera));
  pages_->tree()->RefreshPictures(document_);
  ShowProperties(applet);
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
