#include "configurator/propertylist.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QWheelEvent>
#include <optional>

#include "configurator/ansitext.h"
#include "configurator/elidingdelegate.h"

const QString PropertyList::kYes = FromAnsi(::kYes);
const QString PropertyList::kNo = FromAnsi(::kNo);

namespace {

constexpr int kKindRole = Qt::UserRole + 1;

// The keys that move the cursor of the table.
bool IsMovingKey(const QKeyEvent* event) {
  if (event->modifiers().testFlag(Qt::AltModifier)) return false;
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return true;
    default:
      return false;
  }
}

// A pick list's editor. A plain combo box takes the next item on an arrow key or the
// wheel, and reports that as a choice; here those keys go on to the table, which moves
// and closes the editor unchanged, and the wheel scrolls the table. A value changes only
// when it is picked from the open list or typed.
class SwitchEditor : public QComboBox {
 public:
  using QComboBox::QComboBox;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (IsMovingKey(event)) {
      event->ignore();
      return;
    }
    QComboBox::keyPressEvent(event);
  }
  void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

// The switch value a letter typed on a pick-list row stands for: Д or Y for "Да", Н or N
// for "Нет".
std::optional<QString> SwitchValueOf(const QString& typed) {
  if (typed.isEmpty()) return std::nullopt;
  const QChar letter = typed.front().toUpper();
  if (letter == QChar(u'Д') || letter == QChar('Y')) return PropertyList::kYes;
  if (letter == QChar(u'Н') || letter == QChar('N')) return PropertyList::kNo;
  return std::nullopt;
}

// Edits a pick-list row with a combo box that offers "Да" and "Нет" and takes no typing;
// a choice counts at once.
class PickListDelegate : public ElidingDelegate {
 public:
  using ElidingDelegate::ElidingDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    if (index.data(kKindRole).toInt() != static_cast<int>(RowKind::kPickList)) {
      return QStyledItemDelegate::createEditor(parent, option, index);
    }
    auto* list = new SwitchEditor(parent);
    list->setEditable(false);
    list->addItems({PropertyList::kYes, PropertyList::kNo});
    connect(list, &QComboBox::activated, this, [this, list] {
      auto* self = const_cast<PickListDelegate*>(this);
      emit self->commitData(list);
      emit self->closeEditor(list);
    });
    return list;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
      list->setCurrentText(index.data().toString());
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
      if (model->data(index).toString() != list->currentText()) {
        model->setData(index, list->currentText());
      }
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  }
};

}  // namespace

PropertyList::PropertyList(QTableWidget* table) : QObject(table), table_(table) {
  table_->setItemDelegateForColumn(1, new PickListDelegate(table_));
  // Entering a cell edits nothing: moving through the rows must never choose a value.
  // Typing, F2 or a double click edit a free text; a pick list is opened or set by the
  // keys this list handles itself.
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->installEventFilter(this);
  connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (item->column() == 1) emit Changed();
  });
  // A click on a switch's value opens its list.
  connect(table_, &QTableWidget::cellClicked, this, [this](int row, int column) {
    if (column == 1 && Kind(row + 1) == RowKind::kPickList) OpenList(row);
  });
}

bool PropertyList::eventFilter(QObject* watched, QEvent* event) {
  // A key an open editor passed on is the table's to handle.
  if (watched != table_ || event->type() != QEvent::KeyPress ||
      table_->indexWidget(table_->currentIndex()) != nullptr) {
    return QObject::eventFilter(watched, event);
  }
  const int row = table_->currentRow();
  if (row < 0) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const bool opensEditor =
      key->key() == Qt::Key_F2 || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  const bool typed = !key->text().isEmpty() && key->text().front().isPrint() &&
                     (key->modifiers() &
                      (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == Qt::NoModifier;
  switch (Kind(row + 1)) {
    case RowKind::kReadOnly:
      return false;
    case RowKind::kFreeText:
      // The key edits the value whichever cell of the row is current.
      if (!opensEditor && !typed) return false;
      table_->setCurrentCell(row, 1);
      if (!opensEditor) return false;  // the table opens the editor with what was typed
      table_->editItem(table_->item(row, 1));
      return true;
    case RowKind::kPickList:
      if (opensEditor || (key->modifiers().testFlag(Qt::AltModifier) &&
                          (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up))) {
        OpenList(row);
        return true;
      }
      if (key->key() == Qt::Key_Space) {
        table_->setCurrentCell(row, 1);
        SetValue(row + 1, Value(row + 1) == kYes ? kNo : kYes);
        return true;
      }
      if (!typed) return false;
      // Any other letter is taken too, so that it opens no list.
      if (const std::optional<QString> value = SwitchValueOf(key->text())) {
        table_->setCurrentCell(row, 1);
        if (Value(row + 1) != *value) SetValue(row + 1, *value);
      }
      return true;
  }
  return false;
}

void PropertyList::OpenList(int row) {
  table_->setCurrentCell(row, 1);
  table_->editItem(table_->item(row, 1));
  if (auto* list = qobject_cast<QComboBox*>(table_->indexWidget(table_->model()->index(row, 1)))) {
    list->showPopup();
  }
}

void PropertyList::Clear() { table_->setRowCount(0); }

void PropertyList::AppendRow(const QString& key, const QString& value, RowKind kind) {
  const int row = table_->rowCount();
  table_->insertRow(row);
  auto* keyItem = new QTableWidgetItem(key);
  keyItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  auto* valueItem = new QTableWidgetItem(value);
  valueItem->setData(kKindRole, static_cast<int>(kind));
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (kind != RowKind::kReadOnly) flags |= Qt::ItemIsEditable;
  valueItem->setFlags(flags);
  table_->setItem(row, 0, keyItem);
  table_->setItem(row, 1, valueItem);
}

int PropertyList::RowCount() const { return table_->rowCount(); }

QString PropertyList::Value(int position) const {
  const QTableWidgetItem* item = table_->item(position - 1, 1);
  return item != nullptr ? item->text() : QString();
}

void PropertyList::SetValue(int position, const QString& value) {
  if (QTableWidgetItem* item = table_->item(position - 1, 1)) item->setText(value);
}

RowKind PropertyList::Kind(int position) const {
  const QTableWidgetItem* item = table_->item(position - 1, 1);
  return item != nullptr ? static_cast<RowKind>(item->data(kKindRole).toInt()) : RowKind::kReadOnly;
}
