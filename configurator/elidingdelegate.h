#pragma once

#include <QStyledItemDelegate>

// An item delegate whose cells show a tooltip with their whole text when the text is cut
// short to fit its cell ("cameras.example.c…"), followed by the item's own tooltip; a
// cell that fits shows only the item's own, if it has one.
class ElidingDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

  // Whether the cell of `index` cuts its text short.
  bool IsElided(const QAbstractItemView* view, const QStyleOptionViewItem& option,
                const QModelIndex& index) const;
};
