#pragma once

#include <QTreeWidget>
#include <functional>

#include "configurator/elidingdelegate.h"
#include "configurator/nodeinfo.h"

// Ends in-place editing of a tree's label by asking for the final text, which may be
// the node's old one when the new text is refused; `stored` runs once it is stored. The
// tree must outlive the delegate.
class LabelDelegate : public ElidingDelegate {
  Q_OBJECT

 public:
  using EditedHandler = std::function<QString(TreeNode*, const QString&)>;
  LabelDelegate(QTreeWidget* tree, EditedHandler edited, std::function<void()> stored = {});

  // From now on an edited label is dropped: whoever judged it is going.
  void Detach();

  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

 private:
  QTreeWidget* tree_;
  EditedHandler edited_;
  std::function<void()> stored_;
};
