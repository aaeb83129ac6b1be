#pragma once

#include <QGroupBox>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "configurator/appletpanel.h"
#include "configurator/cameratree.h"
#include "configurator/messageseam.h"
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
  // An applet's rows with `values` (Windows-1251).
  void ShowApplet(const AppletValues& values);
  // Read-only rows: key and value.
  void ShowReadOnly(const std::vector<std::pair<QString, QString>>& rows);
  // A page's path.
  void ShowPage(const DocumentPage& page);
  // The applets bound to the server or camera at `place`: their number, then one row a
  // page and applet (a server's with the applet's camera).
  void ShowBoundApplets(const SiteDocument& document, const CameraPlace& place);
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
  // what is refused is told through `messages` and shown as it was. False when nothing
  // was taken (see CommitAppletValues for what `origin` changes).
  bool CommitApplet(SiteDocument* document, AppletAddress address, CommitOrigin origin,
                    MessageSeam& messages);
  // Moves the focus out of an editor that is open, so that what it holds is taken.
  void CommitOpenEditor();

 signals:
  // The administrator changed a value.
  void Edited();

 private:
  // A size refused as typed in its row.
  struct Refusal {
    AppletRow row;
    QString text;
    bool operator==(const Refusal&) const = default;
  };

  // Tells why a size of `commit` was refused, unless the panel itself asks again about
  // the refusal it told last; the row becomes the current cell.
  void RefuseSize(const AppletCommit& commit, CommitOrigin origin, MessageSeam& messages);

  QTableWidget* table_ = nullptr;
  PropertyList* list_ = nullptr;
  bool filling_ = false;
  std::optional<Refusal> toldRefusal_;  // the refusal told last for the applet shown
};
