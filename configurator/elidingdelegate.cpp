#include "configurator/elidingdelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

bool ElidingDelegate::IsElided(const QAbstractItemView* view, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const QRect textArea = view->style()->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
  // The style keeps a small margin on each side of the text.
  const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &item, view) + 1;
  return item.fontMetrics.horizontalAdvance(item.text) > textArea.width() - 2 * margin;
}

bool ElidingDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip) {
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }
  if (!IsElided(view, option, index)) {
    QToolTip::hideText();
    return true;
  }
  QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view);
  return true;
}
