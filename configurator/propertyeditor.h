#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "configurator/appletpanel.h"
#include "configurator/cameraeditor.h"
#include "configurator/editorquestions.h"
#include "configurator/sitedocument.h"

// What the property table shows for each subject, and the commit of an applet's rows
// back into the document, the same in every window. Keys and values are UTF-8 for
// display; the document holds Windows-1251.

struct PropertyRow {
  std::string key;
  std::string value;
  RowKind kind = RowKind::kReadOnly;
};

// A page's one row: where it lies.
std::vector<PropertyRow> PageRows(const DocumentPage& page);

// The applets bound to the server or camera at `place`: their number, then one row a page
// and applet (a server's with the applet's camera).
std::vector<PropertyRow> BoundAppletRows(const SiteDocument& document, const CameraPlace& place);

// An applet's rows, in AppletRow order.
std::vector<PropertyRow> AppletRows(const TNodeApplet& applet);

// Where the table's focus goes after a commit.
enum class PanelFocus {
  kUnchanged,
  kTable,            // to the table, its current cell as it was
  kRow,              // to the table, `row` becoming the current cell
  kRowAfterMessage,  // the same, once the message box that took the focus has closed
};

struct PanelCommit {
  bool taken = false;
  // Rows whose shown value goes back, UTF-8, without counting as an edit.
  std::vector<std::pair<AppletRow, std::string>> shownAgain;
  PanelFocus focus = PanelFocus::kUnchanged;
  AppletRow row = AppletRow::kServer;  // for kRow and kRowAfterMessage
};

// The commit of an applet's rows as the administrator left them. It remembers the size
// refusal it told last, so that the panel's own commits, which come with every value
// changed, do not tell it again while it waits to be mended.
class AppletCommitter {
 public:
  using ShownValues = std::array<std::u16string, kAppletRowCount>;

  // Checks `shown`, the applet's rows in AppletRow order as typed, and gives them to
  // `document`'s applet at `address`; tells through `questions` what it refused. See
  // CommitAppletValues for what `origin` changes.
  PanelCommit Commit(SiteDocument& document, EditorQuestions& questions, AppletAddress address,
                     CommitOrigin origin, const ShownValues& shown);

  // Another applet is shown: what was told of the last one may be told again.
  void Forget() { toldRefusal_.reset(); }

 private:
  struct Refusal {
    AppletRow row;
    std::u16string text;
    bool operator==(const Refusal&) const = default;
  };
  std::optional<Refusal> toldRefusal_;
};
