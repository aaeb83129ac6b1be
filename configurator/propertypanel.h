#pragma once

#include <QGroupBox>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "configurator/appletpanel.h"
#include "configurator/cameratree.h"
#include "configurator/editorquestions.h"
#include "configurator/propertyeditor.h"
#include "configurator/propertylist.h"
#include "configurator/sitedocument.h"

class QTableWidget;

// The property panel: a group with the two-column property table. It shows an applet's
// rows, a page's path or the applets bound to a server or camera, and tells when the
// administrator changed a value (not when it shows values itself).
class PropertyPanel : public QGroupBox {
  Q_OBJECT

 public:
  explicit PropertyPanel(QWidget* parent = nullptr);

  PropertyList& list() { return *list_; }
  QTableWidget* table() const { return table_; }

  void Clear();
  // Rows as the shared editor gives them.
  void ShowRows(const std::vector<PropertyRow>& rows);
  // An applet's rows; a refusal told for the applet shown before may be told again.
  void ShowApplet(const TNodeApplet& applet);

  // The value of an applet's row, as the administrator left it.
  QString Value(AppletRow row) const { return list_->Value(row); }
  // Sets a row's value without it counting as an edit.
  void SetValueQuietly(AppletRow row, const QString& value);
  // Keeps the focus on the applet's `row`, also once a message box that took it has
  // closed.
  void KeepFocus(AppletRow row);
  // Gives the table the focus, which takes the value of an editor open in it.
  void TakeFocus();
  // Checks the values shown for the applet at `address` and gives them to `document`;
  // what is refused is told through `questions` and shown as it was. False when nothing
  // was taken (see CommitAppletValues for what `origin` changes).
  bool CommitApplet(SiteDocument* document, AppletAddress address, CommitOrigin origin,
                    EditorQuestions& questions);
  // Moves the focus out of an editor that is open, so that what it holds is taken.
  void CommitOpenEditor();

 signals:
  // The administrator changed a value.
  void Edited();

 private:
  QTableWidget* table_ = nullptr;
  PropertyList* list_ = nullptr;
  bool filling_ = false;
  AppletCommitter committer_;
};
