#include "configurator/propertypanel.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "configurator/ansitext.h"
#include "configurator/pathtext.h"
#include "configurator/typedtext.h"
#include "configurator/windowtexts.h"

PropertyPanel::PropertyPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("Свойства объектов конфигурации:"), parent) {
  setObjectName("GroupBox3");
  table_ = new QTableWidget(0, 2);
  table_->setObjectName("vleItemProperties");
  table_->setHorizontalHeaderLabels({FromUtf8(kPropertyColumn), FromUtf8(kValueColumn)});
  table_->verticalHeader()->hide();
  // Compact rows, so that an applet's seven rows fit the panel.
  table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  // The key column is 201 pixels; the value column takes the rest, so the panel never
  // scrolls sideways.
  table_->setColumnWidth(0, 201);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_->horizontalHeader()->setMinimumSectionSize(40);
  // Never smaller than an applet's seven rows, so that they show without a scrollbar.
  table_->setMinimumHeight(table_->horizontalHeader()->sizeHint().height() +
                           static_cast<int>(kAppletRowCount) *
                               table_->verticalHeader()->defaultSectionSize() +
                           2 * table_->frameWidth());
  // Tab leaves the table for the next control; the arrows only move (PropertyList says
  // which keys change a value).
  table_->setTabKeyNavigation(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  list_ = new PropertyList(table_);
  connect(list_, &PropertyList::Changed, this, [this] {
    if (!filling_) emit Edited();
  });
}

void PropertyPanel::Clear() {
  filling_ = true;
  list_->Clear();
  filling_ = false;
}

void PropertyPanel::ShowApplet(const AppletValues& values) {
  toldRefusal_.reset();
  filling_ = true;
  list_->Clear();
  for (size_t index = 0; index < kAppletRowCount; ++index) {
    list_->AppendRow(QString::fromUtf8(kAppletRows[index].key), FromAnsi(values[index]),
                     kAppletRows[index].kind);
  }
  filling_ = false;
}

void PropertyPanel::ShowReadOnly(const std::vector<std::pair<QString, QString>>& rows) {
  filling_ = true;
  list_->Clear();
  for (const auto& [key, value] : rows) list_->AppendRow(key, value, RowKind::kReadOnly);
  filling_ = false;
}

void PropertyPanel::ShowPage(const DocumentPage& page) {
  ShowReadOnly({{FromUtf8(kPagePathRow), PathText(page.path)}});
}

void PropertyPanel::ShowBoundApplets(const SiteDocument& document, const CameraPlace& place) {
  const TConfServer& server = document.servers()[place.server];
  const std::vector<AppletAddress> applets = document.AppletsBoundTo(
      server.Address, place.camera ? &server.Senders[*place.camera] : nullptr);
  std::vector<std::pair<QString, QString>> rows{
      {FromUtf8(kBoundAppletsRow), QString::number(applets.size())}};
  for (const AppletAddress& address : applets) {
    const PageApplet& applet = document.applet(address);
    const QString caption = FromAnsi(applet.caption);
    const QString page = QFileInfo(PathText(document.pages()[address.page].path)).fileName();
    rows.emplace_back(page, place.camera ? caption
                                         : QStringLiteral("%1 (%2)").arg(
                                               caption, FromAnsi(applet.applet.Sender)));
  }
  ShowReadOnly(rows);
}

void PropertyPanel::SetValueQuietly(AppletRow row, const QString& value) {
  filling_ = true;
  list_->SetValue(row, value);
  filling_ = false;
}

void PropertyPanel::KeepFocus(AppletRow row) {
  // A message box takes the focus, and the pick list that was open is gone when it
  // closes, so the window would hand the focus to another control. Once the list has
  // closed, the administrator goes on where the message found them.
  QTimer::singleShot(0, this, [this, row] {
    if (list_->RowCount() != static_cast<int>(kAppletRowCount)) return;
    table_->setCurrentCell(static_cast<int>(row), 1);
    table_->setFocus();
  });
}

void PropertyPanel::TakeFocus() { table_->setFocus(); }

void PropertyPanel::CommitOpenEditor() {
  if (QWidget* focus = QApplication::focusWidget();
      focus != nullptr && table_->isAncestorOf(focus)) {
    table_->setFocus();
  }
}

bool PropertyPanel::CommitApplet(SiteDocument* document, AppletAddress address, CommitOrigin origin,
                                 MessageSeam& messages) {
  const TNodeApplet& applet = document->applet(address).applet;
  AppletValues values;
  for (size_t index = 0; index < kAppletRowCount; ++index) {
    const QString text = Value(kAppletRows[index].row);
    if (kAppletRows[index].kind == RowKind::kFreeText &&
        !AcceptTypedText(messages, window(), text, TextDestination::kPage)) {
      SetValueQuietly(kAppletRows[index].row, FromAnsi(AppletPanelValues(applet)[index]));
      TakeFocus();
      return false;
    }
    values[index] = ToAnsi(text);
  }
  const AppletCommit commit = CommitAppletValues(
      origin, values, applet, document->AccountOf(ToAnsi(Value(AppletRow::kServer))));
  const QString error = QStringLiteral("Ошибка");
  if (commit.anonymousAccessRefused) {
    // The "o" of the message is a Latin letter, as the program has always shown it.
    messages.Show(window(),
                  QStringLiteral("Необходимо указать логин и пароль для ан") + QChar('o') +
                      QStringLiteral("нимного доступа"),
                  error, MessageIcon::kWarning);
    SetValueQuietly(AppletRow::kAnonymousAccess, PropertyList::kNo);
    KeepFocus(AppletRow::kAnonymousAccess);
  }
  switch (commit.outcome) {
    case CommitOutcome::kEmptySizeDropped:
      return false;
    case CommitOutcome::kSizeNotInteger:
    case CommitOutcome::kSizeNotPositive:
      RefuseSize(commit, origin, messages);
      return false;
    case CommitOutcome::kWritten:
      break;
  }
  toldRefusal_.reset();
  document->SetApplet(address, commit.applet);
  return true;
}

void PropertyPanel::RefuseSize(const AppletCommit& commit, CommitOrigin origin,
                               MessageSeam& messages) {
  // The panel commits again on every value changed, and the refused size is still there
  // to mend: what was told once is not told again from here. A commit the administrator
  // asked for elsewhere (leaving the applet, saving) tells it again.
  const Refusal refusal{commit.invalidRow, Value(commit.invalidRow)};
  if (origin == CommitOrigin::kPanel && toldRefusal_ == refusal) return;
  toldRefusal_ = refusal;
  QString text;
  if (commit.outcome == CommitOutcome::kSizeNotInteger) {
    text = QStringLiteral("Ожидается целочисленый параметр");
  } else {
    text = commit.invalidRow == AppletRow::kWidth
               ? QStringLiteral("Ширина окна должна быть больше нуля.")
               : QStringLiteral("Высота окна должна быть больше нуля.");
  }
  messages.Show(window(), text, QStringLiteral("Ошибка"), MessageIcon::kWarning);
  // The refused text stays in its row, the current cell, to be mended there.
  table_->setCurrentCell(static_cast<int>(commit.invalidRow), 1);
  TakeFocus();
}
