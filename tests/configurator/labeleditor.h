#pragma once

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace testsupport {

// Types `text` into `tree`'s open label editor and confirms it with Enter; false when no
// editor is open.
inline bool TypeLabel(QTreeWidget* tree, const QString& text) {
  auto* editor = tree->viewport()->findChild<QLineEdit*>();
  if (editor == nullptr) return false;
  editor->setText(text);
  QTest::keyClick(editor, Qt::Key_Return);
  // The editor hands its text over from the event loop, then goes away.
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return true;
}

// Renames `item` of `tree` through F2 and the label editor; false when no editor opened.
inline bool RenameLabel(QTreeWidget* tree, QTreeWidgetItem* item, const QString& text) {
  tree->setCurrentItem(item);
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_F2);
  return TypeLabel(tree, text);
}

}  // namespace testsupport
