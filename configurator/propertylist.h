#pragma once

#include <QObject>
#include <QString>

#include "configurator/appletpanel.h"

class QTableWidget;

// The two-column property list over a QTableWidget: keys that can't be edited, values
// that are read-only, chosen from the list "Да"/"Нет" (no typing), or typed freely.
// Rows are addressed by position from 1. Emits Changed for every change of a value,
// whether the user or the program made it.
//
// Moving through the table changes nothing. A switch changes on Space (the other value),
// on its first letter (Д or Y, Н or N), or on a choice in its list, which F2, Enter,
// Alt+Down or a click on the value opens. A free text is edited on typing, F2, Enter or
// a double click.
class PropertyList : public QObject {
  Q_OBJECT

 public:
  explicit PropertyList(QTableWidget* table);

  void Clear();
  void AppendRow(const QString& key, const QString& value, RowKind kind);
  int RowCount() const;
  QString Value(int position) const;
  void SetValue(int position, const QString& value);
  RowKind Kind(int position) const;

  // The same for the row of an applet's panel.
  static int Position(AppletRow row) { return static_cast<int>(row) + 1; }
  QString Value(AppletRow row) const { return Value(Position(row)); }
  void SetValue(AppletRow row, const QString& value) { SetValue(Position(row), value); }

  static const QString kYes;
  static const QString kNo;

 signals:
  void Changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Opens the pick list of `row` (from 0) for a choice.
  void OpenList(int row);

  QTableWidget* table_;
};
