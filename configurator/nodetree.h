#pragma once

#include <QItemSelectionModel>
#include <QTreeWidget>
#include <cstddef>
#include <functional>
#include <optional>

class QMimeData;

// The tree widget of both configurator trees: single selection, in-place caption
// editing, automatic dragging with a drag object the window makes, and a selection
// that the window may keep from moving.
class NodeTree : public QTreeWidget {
  Q_OBJECT

 public:
  explicit NodeTree(const char* objectName, QWidget* parent = nullptr);

  // Makes what a drag from this tree carries; called when a drag starts.
  void SetDragObjectFactory(std::function<QMimeData*()> factory);

  // Asked before the current node changes to another; false keeps it where it is.
  void SetLeaveGuard(std::function<bool(QTreeWidgetItem* current)> mayLeave);

  // Shows only the nodes whose text contains `text`, letter case ignored, and the
  // parents of those; a node that matches shows all its children. An empty text shows
  // every node. The selected node, when shown, is scrolled into view.
  void Filter(const QString& text);

  // Takes the text of a label editor that is open, as Enter would, and closes it.
  void CommitOpenEditor();

  // Where `item` stands: its root's position, and its own among that root's children
  // when it is a child. Nothing for an item of no tree or of another.
  struct Position {
    size_t root = 0;
    std::optional<size_t> child;
  };
  std::optional<Position> PositionOf(QTreeWidgetItem* item) const;
  // The item at `position`, or null.
  QTreeWidgetItem* ItemAt(const Position& position) const;

 protected:
  // The menu key and Shift+F10 ask for the context menu at the current node.
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  // A tree without the focus shows its selection in a quieter colour, so that the tree the
  // keys go to stands out.
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void ShowSelectionAs(bool focused);
  // Where a context menu asked for from the keyboard shows, in the viewport's coordinates.
  QPoint KeyboardMenuPosition();

  std::function<QMimeData*()> makeDragObject_;
};

// The selection model behind NodeTree's guard: the current index moves only when the
// guard lets the current node go, and the selection never strays from the current row.
class GuardedSelectionModel : public QItemSelectionModel {
  Q_OBJECT

 public:
  GuardedSelectionModel(QAbstractItemModel* model, QObject* parent);

  std::function<bool(const QModelIndex& current)> mayLeave;

  void setCurrentIndex(const QModelIndex& index,
                       QItemSelectionModel::SelectionFlags command) override;
  void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
  void select(const QItemSelection& selection,
              QItemSelectionModel::SelectionFlags command) override;

 private:
  QPersistentModelIndex moving_;  // where setCurrentIndex is moving the current index
};
