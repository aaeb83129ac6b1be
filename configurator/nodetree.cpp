#include "configurator/nodetree.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>

NodeTree::NodeTree(const char* objectName, QWidget* parent) : QTreeWidget(parent) {
  setObjectName(objectName);
  setHeaderHidden(true);
  setColumnCount(1);
  setIndentation(19);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::SelectedClicked);
  setContextMenuPolicy(Qt::CustomContextMenu);
  setDragEnabled(true);
  // QTreeWidget tells its item signals only from the selection model it was made with;
  // the guarded one is wired to the same slots.
  setSelectionModel(new GuardedSelectionModel(model(), this));
  connect(selectionModel(), SIGNAL(currentChanged(QModelIndex, QModelIndex)), this,
          SLOT(_q_emitCurrentItemChanged(QModelIndex, QModelIndex)));
  connect(selectionModel(), SIGNAL(selectionChanged(QItemSelection, QItemSelection)), this,
          SLOT(_q_selectionChanged(QItemSelection, QItemSelection)));
  ShowSelectionAs(false);
}

void NodeTree::ShowSelectionAs(bool focused) {
  const QPalette standard = QApplication::palette(this);
  QPalette shown = palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    shown.setColor(group, QPalette::Highlight,
                   standard.color(QPalette::Active, focused ? QPalette::Highlight : QPalette::Mid));
    shown.setColor(group, QPalette::HighlightedText,
                   standard.color(QPalette::Active,
                                  focused ? QPalette::HighlightedText : QPalette::WindowText));
  }
  setPalette(shown);
}

void NodeTree::focusInEvent(QFocusEvent* event) {
  QTreeWidget::focusInEvent(event);
  ShowSelectionAs(true);
}

void NodeTree::focusOutEvent(QFocusEvent* event) {
  QTreeWidget::focusOutEvent(event);
  // A context menu or a message box over the tree leaves it the tree the keys go to.
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
    ShowSelectionAs(false);
  }
}

bool NodeTree::event(QEvent* event) {
  // A platform that turns the menu key into a context menu event places it at the mouse
  // pointer; the keys' menu belongs at the node they act on.
  if (event->type() == QEvent::ContextMenu &&
      static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
    emit customContextMenuRequested(KeyboardMenuPosition());
    return true;
  }
  return QTreeWidget::event(event);
}

void NodeTree::keyPressEvent(QKeyEvent* event) {
  // Not every platform makes a context menu event of these keys.
  if (event->key() == Qt::Key_Menu ||
      (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
    emit customContextMenuRequested(KeyboardMenuPosition());
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

QPoint NodeTree::KeyboardMenuPosition() {
  // Under the current node's label; the tree's corner when no node is in view.
  QTreeWidgetItem* current = currentItem();
  if (current == nullptr || current->isHidden()) return QPoint(0, 0);
  scrollToItem(current);
  const QRect label = visualItemRect(current);
  if (!viewport()->rect().intersects(label)) return QPoint(0, 0);
  return label.bottomLeft();
}

void NodeTree::SetDragObjectFactory(std::function<QMimeData*()> factory) {
  makeDragObject_ = std::move(factory);
}

void NodeTree::SetLeaveGuard(std::function<bool(QTreeWidgetItem*)> mayLeave) {
  auto* guarded = static_cast<GuardedSelectionModel*>(selectionModel());
  guarded->mayLeave = [this, mayLeave = std::move(mayLeave)](const QModelIndex& current) {
    return mayLeave(itemFromIndex(current));
  };
}

void NodeTree::Filter(const QString& text) {
  const auto matches = [&](const QTreeWidgetItem* item) {
    return item->text(0).contains(text, Qt::CaseInsensitive);
  };
  for (int index = 0; index < topLevelItemCount(); ++index) {
    QTreeWidgetItem* parent = topLevelItem(index);
    const bool parentMatches = matches(parent);
    bool anyChildShown = false;
    for (int child = 0; child < parent->childCount(); ++child) {
      const bool shown = parentMatches || matches(parent->child(child));
      parent->child(child)->setHidden(!shown);
      anyChildShown |= shown;
    }
    parent->setHidden(!parentMatches && !anyChildShown);
  }
  if (QTreeWidgetItem* current = currentItem(); current != nullptr && !current->isHidden()) {
    scrollToItem(current);
  }
}

void NodeTree::CommitOpenEditor() {
  if (state() != QAbstractItemView::EditingState) return;
  QWidget* editor = indexWidget(currentIndex());
  if (editor == nullptr) return;
  emit itemDelegate()->commitData(editor);
  emit itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

std::optional<NodeTree::Position> NodeTree::PositionOf(QTreeWidgetItem* item) const {
  if (item == nullptr || item->treeWidget() != this) return std::nullopt;
  if (QTreeWidgetItem* root = item->parent()) {
    return Position{static_cast<size_t>(indexOfTopLevelItem(root)),
                    static_cast<size_t>(root->indexOfChild(item))};
  }
  return Position{static_cast<size_t>(indexOfTopLevelItem(item)), std::nullopt};
}

QTreeWidgetItem* NodeTree::ItemAt(const Position& position) const {
  QTreeWidgetItem* root = topLevelItem(static_cast<int>(position.root));
  if (root == nullptr || !position.child) return root;
  return root->child(static_cast<int>(*position.child));
}

void NodeTree::startDrag(Qt::DropActions) {
  if (!makeDragObject_) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(makeDragObject_());
  drag->exec(Qt::CopyAction);
}

GuardedSelectionModel::GuardedSelectionModel(QAbstractItemModel* model, QObject* parent)
    : QItemSelectionModel(model, parent) {}

void GuardedSelectionModel::setCurrentIndex(const QModelIndex& index,
                                            QItemSelectionModel::SelectionFlags command) {
  const QModelIndex current = currentIndex();
  if (index != current && current.isValid() && mayLeave && !mayLeave(current)) return;
  // The base selects the new row before it moves the current index there.
  moving_ = index;
  QItemSelectionModel::setCurrentIndex(index, command);
  moving_ = QPersistentModelIndex();
}

void GuardedSelectionModel::select(const QModelIndex& index,
                                   QItemSelectionModel::SelectionFlags command) {
  select(QItemSelection(index, index), command);
}

void GuardedSelectionModel::select(const QItemSelection& selection,
                                   QItemSelectionModel::SelectionFlags command) {
  // A click selects after it moved the current index; when the move was refused, the
  // selection must not go to the clicked row either.
  const QModelIndex current = moving_.isValid() ? QModelIndex(moving_) : currentIndex();
  if (!selection.isEmpty() && current.isValid() && !selection.contains(current)) return;
  QItemSelectionModel::select(selection, command);
}
