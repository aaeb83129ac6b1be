#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "site/pages.h"

// How the window's edits of a page's applets meet the page as it is on disk now, when
// another program (an HTML editor, a script) may have changed it since it was loaded.
// Only what the window changed is applied, field by field; what the page holds besides
// stays. Texts are Windows-1251, as in the records.

// A field of an applet as its element carries it.
enum class AppletField {
  kName,
  kServer,
  kSender,
  kStatistic,
  kFullScreen,
  kAnonymousAccess,
  kWidth,
  kHeight,
};

// Every field, in this order.
inline constexpr AppletField kAppletFields[] = {
    AppletField::kName,      AppletField::kServer,     AppletField::kSender,
    AppletField::kStatistic, AppletField::kFullScreen, AppletField::kAnonymousAccess,
    AppletField::kWidth,     AppletField::kHeight,
};

// The item that carries the field: "name", "server", "sender", "statistic",
// "is_full_screen", "is_anonymous_access", "width", "height".
std::string_view AppletFieldName(AppletField field);

// The field's value as a text, so that one comparison serves texts and switches alike
// and a conflict reports values as they are: a switch as "true" or "false".
std::string AppletFieldValue(const PageApplet& applet, AppletField field);

// Which value a field that the window and another program both changed takes.
enum class ConflictSide {
  kPage,    // the page keeps its own value
  kWindow,  // the window's value is written
};

// A field that the window and another program both changed, to different values.
struct AppletConflict {
  std::string caption;  // the applet's caption as the window loaded it
  AppletField field;
  std::string pageValue;    // what the page holds now; a switch as "true" or "false"
  std::string windowValue;  // what the window set
  ConflictSide taken = ConflictSide::kPage;

  bool operator==(const AppletConflict&) const = default;
};

// Why an applet the window changed is not written.
enum class UnmatchedReason {
  kGone,       // the page holds no applet of its name (or no unnamed one) any more
  kAmbiguous,  // it holds some, but which of them is the window's cannot be told
};

struct UnmatchedApplet {
  std::string caption;  // as loaded
  UnmatchedReason reason;

  bool operator==(const UnmatchedApplet&) const = default;
};

struct PageMerge {
  // The applets to write into the page as it is now, with the ElementIds of its elements
  // now: the page's own values with the window's changes, each conflict decided. Only
  // applets with such a change are listed.
  std::vector<PageApplet> toWrite;
  std::vector<AppletConflict> conflicts;
  // The applets the window changed that the page no longer holds recognisably: their
  // changes are not written.
  std::vector<UnmatchedApplet> unmatched;

  bool operator==(const PageMerge&) const = default;
};

// Decides a conflict, given the applet as the page holds it now and the window's version.
using ConflictRule = std::function<ConflictSide(
    const AppletConflict& conflict, const PageApplet& inPage, const PageApplet& edited)>;

// `loaded` holds the page's applets as the window read them, `edited` the window's
// version of the same applets (same count and order), `now` the applets of the page as
// it is now (ReadApplets). A window's applet is found in the page by its name; where the
// name is repeated on either side (unnamed applets count as one name), by its order among
// the applets of that name, when both sides hold as many of them and the one at that
// order still has the binding (server and camera) it had when loaded; otherwise it is
// unmatched, never guessed. A field is applied only when `edited` differs from `loaded`
// there; when the page now holds a third value, that field is a conflict, decided by
// `rule` (no rule: the page keeps its value).
PageMerge MergePageApplets(const std::vector<PageApplet>& loaded,
                           const std::vector<PageApplet>& edited,
                           const std::vector<PageApplet>& now, const ConflictRule& rule = {});
