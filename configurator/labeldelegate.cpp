/*
 * Commits an in-place label edit: the editor's text goes through the edited handler, and the
 * handler's answer, not the typed text, is what the model stores before the stored callback runs.
 */
#include "configurator/labeldelegate.h"

#include <QLineEdit>

LabelDelegate::LabelDelegate(QTreeWidget* tree, EditedHandler edited, std::function<void()> stored)
    : ElidingDelegate(tree), tree_(tree), edited_(std::move(edited)), stored_(std::move(stored)) {}

void LabelDelegate::Detach() {
  edited_ = nullptr;
  stored_ = nullptr;
}

void LabelDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                 const QModelIndex& index) const {
  auto* line = qobject_cast<QLineEdit*>(editor);
  TreeNode* node = AsNode(tree_->itemFromIndex(index));
  // After Detach the handler is empty, so the edit is dropped and neither the model nor the stored
  // callback is touched.
  if (line == nullptr || node == nullptr || !edited_) return;
  model->setData(index, edited_(node, line->text()), Qt::EditRole);
  if (stored_) stored_();
}
