#include "configurator/propertylist.h"

#include <QComboBox>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "configurator/ansitext.h"
#include "configurator/elidingdelegate.h"

const QString PropertyList::kYes = FromAnsi(::kYes);
const QString PropertyList::kNo = FromAnsi(::kNo);

namespace {

constexpr int kKindRole = Qt::UserRole + 1;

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
    auto* list = new QComboBox(parent);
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
  table_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (item->column() == 1) emit Changed();
  });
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
