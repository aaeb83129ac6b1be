#include "configurator/propertypanel.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "configurator/ansitext.h"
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

void PropertyPanel::ShowRows(const std::vector<PropertyRow>& rows) {
  filling_ = true;
  list_->Clear();
  for (const PropertyRow& row : rows) {
    list_->AppendRow(QString::fromStdString(row.key), QString::fromStdString(row.value), row.kind);
  }
  filling_ = false;
}

void PropertyPanel::ShowApplet(const TNodeApplet& applet) {
  committer_.Forget();
  ShowRows(AppletRows(applet));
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
                                 EditorQuestions& questions) {
  AppletCommitter::ShownValues shown;
  for (size_t index = 0; index < kAppletRowCount; ++index) {
    shown[index] = Value(kAppletRows[index].row).toStdU16String();
  }
  const PanelCommit commit = committer_.Commit(*document, questions, address, origin, shown);
  for (const auto& [row, value] : commit.shownAgain) {
    SetValueQuietly(row, QString::fromStdString(value));
  }
  switch (commit.focus) {
    case PanelFocus::kUnchanged:
      break;
    case PanelFocus::kTable:
      TakeFocus();
      break;
    case PanelFocus::kRow:
      table_->setCurrentCell(static_cast<int>(commit.row), 1);
      TakeFocus();
      break;
    case PanelFocus::kRowAfterMessage:
      KeepFocus(commit.row);
      break;
  }
  return commit.taken;
}
