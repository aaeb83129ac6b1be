#include "configurator/elidingdelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QStringList>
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
  // The whole text when the cell cuts it short, then what the item itself tells.
  QStringList lines;
  if (IsElided(view, option, index)) lines << index.data(Qt::DisplayRole).toString();
  if (const QString own = index.data(Qt::ToolTipRole).toString(); !own.isEmpty()) lines << own;
  if (lines.isEmpty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(event->globalPos(), lines.join('\n'), view);
  }
  return true;
}
