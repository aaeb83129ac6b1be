#pragma once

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

// The item that carries the field: "name", "server", "sender", "statistic",
// "is_full_screen", "is_anonymous_access", "width", "height".
std::string_view AppletFieldName(AppletField field);

// A field that the window and another program both changed, to different values. The
// page keeps its own value.
struct AppletConflict {
  std::string caption;  // the applet's caption as the window loaded it
  AppletField field;
  std::string pageValue;    // what the page holds now; a switch as "true" or "false"
  std::string windowValue;  // what the window set

  bool operator==(const AppletConflict&) const = default;
};

struct PageMerge {
  // The applets to write into the page as it is now, with the ElementIds of its elements
  // now: the page's own values with every change of the window that is no conflict. Only
  // applets with such a change are listed.
  std::vector<PageApplet> toWrite;
  std::vector<AppletConflict> conflicts;
  // The captions (as loaded) of applets the window changed that the page no longer
  // holds recognisably: their changes are not written.
  std::vector<std::string> unmatched;

  bool operator==(const PageMerge&) const = default;
};

// `loaded` holds the page's applets as the window read them, `edited` the window's
// version of the same applets (same count and order), `now` the applets of the page as
// it is now (ReadApplets). An applet of the window is matched to the page's applets by
// position while the page still has as many applets of ours with the same names in the
// same order (unnamed ones count as such); otherwise by name, where the name is given and
// unique among the applets on both sides. A field is applied only when `edited` differs
// from `loaded` there; when the page now holds a third value, that field is a conflict.
PageMerge MergePageApplets(const std::vector<PageApplet>& loaded,
                           const std::vector<PageApplet>& edited,
                           const std::vector<PageApplet>& now);
