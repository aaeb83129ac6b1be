#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "site/pages.h"

// The property panel's rows for an applet, and the rules that take the panel's values
// back into the applet's record. Values are Windows-1251 texts, as in the records; a
// switch shows kYes or kNo.

// What a row of the panel lets the user do with its value.
enum class RowKind { kReadOnly, kPickList, kFreeText };

// An applet's rows, in panel order.
enum class AppletRow {
  kServer,
  kSender,
  kStatistic,
  kFullScreen,
  kAnonymousAccess,
  kWidth,
  kHeight
};
inline constexpr size_t kAppletRowCount = 7;

struct AppletRowLayout {
  AppletRow row;
  std::string_view key;  // the row's caption, UTF-8 for display
  RowKind kind;
};

// The rows in panel order: kAppletRows[i].row is AppletRow(i).
extern const std::array<AppletRowLayout, kAppletRowCount> kAppletRows;

// The values of the panel, indexed by AppletRow.
using AppletValues = std::array<std::string, kAppletRowCount>;

// A switch's value in the panel: "Да" and "Нет" in Windows-1251.
inline constexpr std::string_view kYes = "\xC4\xE0";
inline constexpr std::string_view kNo = "\xCD\xE5\xF2";

// The panel's values for `applet`.
AppletValues AppletPanelValues(const TNodeApplet& applet);

// Who asks for a commit of the panel: the page tree may be refused its selection change;
// every other origin is told the result only.
enum class CommitOrigin { kPageTree, kCameraTree, kPanel, kSave };

// What the camera tree knows of the account of the server in an applet's server row.
enum class ServerAccount { kUnknownServer, kComplete, kIncomplete };

enum class CommitOutcome {
  kWritten,           // the record holds the panel's values
  kEmptySizeDropped,  // a size was emptied and the page tree did not ask: nothing written
  kSizeNotInteger,    // a size is no integer: nothing written; invalidRow names it
  kSizeNotPositive,   // a size is 0 or negative: nothing written; invalidRow names it
};

struct AppletCommit {
  CommitOutcome outcome = CommitOutcome::kWritten;
  AppletRow invalidRow = AppletRow::kWidth;
  // Anonymous access was chosen for a server without a complete account: the switch is
  // turned back to kNo, and the other values are still taken.
  bool anonymousAccessRefused = false;
  TNodeApplet applet;  // the record after the commit
};

// Checks the panel's `values` and gives the record they make of `applet`: the server
// and camera only when their rows are not empty, the switches, the sizes. A size must be
// an integer (decimal, or hexadecimal after $, x or 0x); one that differs from the
// record's is stored as plain decimal, one left as it was stays as written; an empty one is
// reported as such only when the page tree asks, and dropped otherwise; a window of no
// size or a negative one is refused, as the viewer could not show it. `account` is
// what the camera tree knows of the server named in the server row.
AppletCommit CommitAppletValues(CommitOrigin origin, AppletValues values, const TNodeApplet& applet,
                                ServerAccount account);
