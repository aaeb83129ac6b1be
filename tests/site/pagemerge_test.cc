#include "site/pagemerge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pagetext.h"

namespace {

using testsupport::Escaped;

// Windows-1251 texts of the records.
const std::string kUnnamed = "\xC0\xEF\xEF\xEB\xE5\xF2";          // "Апплет"
const std::string kEntrance = "\xC2\xF5\xEE\xE4";                 // "Вход"
const std::string kYard = "\xC4\xE2\xEE\xF0";                     // "Двор"
const std::string kParking = "\xCF\xE0\xF0\xEA\xEE\xE2\xEA\xE0";  // "Парковка"
const std::string kForeign = "lobby";

// An applet as a page of the tests holds it before anybody changes it.
PageApplet Applet(const std::string& caption, int32_t elementId) {
  return {caption, {elementId, "10.0.0.1", "cam-" + std::to_string(elementId), "320", "240"}};
}

// The `count`th unnamed applet of its page, with the caption ReadApplets makes up.
PageApplet Unnamed(int count, int32_t elementId) {
  PageApplet applet = Applet(kUnnamed + std::to_string(count), elementId);
  applet.unnamed = true;
  return applet;
}

// `applet` with `field` set to `value`; a switch is on for "true".
PageApplet Set(PageApplet applet, AppletField field, const std::string& value) {
  TNodeApplet& record = applet.applet;
  switch (field) {
    case AppletField::kName:
      applet.caption = value;
      break;
    case AppletField::kServer:
      record.Server = value;
      break;
    case AppletField::kSender:
      record.Sender = value;
      break;
    case AppletField::kStatistic:
      record.Statistic = value == "true";
      break;
    case AppletField::kFullScreen:
      record.FullScreen = value == "true";
      break;
    case AppletField::kAnonymousAccess:
      record.AnonymousAccess = value == "true";
      break;
    case AppletField::kWidth:
      record.Width = value;
      break;
    case AppletField::kHeight:
      record.Height = value;
      break;
  }
  return applet;
}

PageApplet Named(PageApplet applet, const std::string& caption) {
  applet = Set(applet, AppletField::kName, caption);
  applet.unnamed = false;
  return applet;
}

std::string Describe(const PageMerge& merge) {
  std::string text;
  for (const PageApplet& item : merge.toWrite) {
    const TNodeApplet& applet = item.applet;
    text += "write {" + Escaped(item.caption) + (item.unnamed ? " (unnamed)" : "") + ": id " +
            std::to_string(applet.ElementId) + ", " + Escaped(applet.Server) + ", " +
            Escaped(applet.Sender) + ", " + Escaped(applet.Width) + "x" + Escaped(applet.Height) +
            ", switches " + std::to_string(applet.Statistic) + std::to_string(applet.FullScreen) +
            std::to_string(applet.AnonymousAccess) + "}\n";
  }
  for (const AppletConflict& conflict : merge.conflicts) {
    text += "conflict {" + Escaped(conflict.caption) + ": " +
            std::string(AppletFieldName(conflict.field)) + " page " + Escaped(conflict.pageValue) +
            ", window " + Escaped(conflict.windowValue) +
            (conflict.taken == ConflictSide::kWindow ? ", window's taken" : ", page's kept") +
            "}\n";
  }
  for (const UnmatchedApplet& applet : merge.unmatched) {
    text += std::string(applet.reason == UnmatchedReason::kGone ? "gone" : "ambiguous") + " {" +
            Escaped(applet.caption) + "}\n";
  }
  return text;
}

struct MergeCase {
  std::string name;
  std::vector<PageApplet> loaded;
  std::vector<PageApplet> edited;
  std::vector<PageApplet> now;
  std::vector<PageApplet> toWrite;
  std::vector<AppletConflict> conflicts = {};
  std::vector<UnmatchedApplet> unmatched = {};
  ConflictRule rule = {};
};

// The applets of the window matched by position: what each field of them comes to.
std::vector<MergeCase> FieldCases() {
  const PageApplet yard = Applet(kYard, 0);
  const PageApplet entrance = Applet(kEntrance, 1);
  const PageApplet unnamed = Unnamed(0, 2);
  const std::vector<PageApplet> page = {yard, entrance, unnamed};
  using F = AppletField;

  return {
      {"nothing changed", page, page, page, {}},
      {"only the page changed: nothing of the window to write",
       page,
       page,
       {Set(yard, F::kWidth, "400"), entrance, Set(unnamed, F::kServer, "10.0.0.9")},
       {}},
      {"the window changed one field",
       page,
       {Set(yard, F::kSender, "cam-9"), entrance, unnamed},
       page,
       {Set(yard, F::kSender, "cam-9")}},
      {"the page's own changes stay where the window's are written",
       page,
       {Set(yard, F::kFullScreen, "true"), entrance, unnamed},
       {Set(yard, F::kWidth, "400"), Set(entrance, F::kServer, "10.0.0.9"), unnamed},
       {Set(Set(yard, F::kWidth, "400"), F::kFullScreen, "true")}},
      {"both changed a field differently: the page keeps its value, named as loaded",
       page,
       {Set(Set(Named(yard, kParking), F::kWidth, "640"), F::kHeight, "480"), entrance, unnamed},
       {Set(yard, F::kWidth, "400"), entrance, unnamed},
       {Set(Set(Named(yard, kParking), F::kWidth, "400"), F::kHeight, "480")},
       {{kYard, F::kWidth, "400", "640"}}},
      {"both made the same change",
       page,
       {Set(Set(yard, F::kWidth, "640"), F::kFullScreen, "true"), entrance, unnamed},
       {Set(Set(yard, F::kWidth, "640"), F::kFullScreen, "true"), entrance, unnamed},
       {}},
      {"an unnamed applet keeps its made-up caption unless the window names it",
       page,
       {Set(yard, F::kStatistic, "true"), entrance, Set(unnamed, F::kHeight, "200")},
       page,
       {Set(yard, F::kStatistic, "true"), Set(unnamed, F::kHeight, "200")}},
      {"the window named an unnamed applet and renamed a named one",
       page,
       {Named(yard, kParking), entrance, Named(unnamed, "porch")},
       page,
       {Named(yard, kParking), Named(unnamed, "porch")}},
  };
}

// Where the page changed outside, which applets of the window are still found in it.
std::vector<MergeCase> MatchCases() {
  const PageApplet yard = Applet(kYard, 0);
  const PageApplet entrance = Applet(kEntrance, 1);
  const PageApplet unnamed = Unnamed(0, 2);
  const std::vector<PageApplet> page = {yard, entrance, unnamed};
  using F = AppletField;

  return {
      {"same names in the same order match by position even when repeated",
       {yard, Applet(kYard, 1)},
       {yard, Set(Applet(kYard, 1), F::kServer, "10.0.0.9")},
       {Set(yard, F::kWidth, "400"), Applet(kYard, 1)},
       {Set(Applet(kYard, 1), F::kServer, "10.0.0.9")}},
      {"an applet inserted above: found by its name as loaded, written at the page's "
       "element; an unnamed one cannot be told",
       page,
       {yard, Set(Named(entrance, kParking), F::kServer, "10.0.0.9"), Set(unnamed, F::kWidth, "1")},
       {Applet(kForeign, 0), Applet(kYard, 1), Applet(kEntrance, 2), Unnamed(0, 3)},
       {Set(Named(Applet(kEntrance, 2), kParking), F::kServer, "10.0.0.9")},
       {},
       {{kUnnamed + "0", UnmatchedReason::kAmbiguous}}},
      {"applets reordered outside are matched by name",
       page,
       {Set(yard, F::kWidth, "640"), entrance, unnamed},
       {Applet(kEntrance, 0), Applet(kYard, 1), Unnamed(0, 2)},
       {Set(Applet(kYard, 1), F::kWidth, "640")}},
      {"an applet removed outside is unmatched only where the window changed it",
       page,
       {Set(yard, F::kWidth, "640"), Set(entrance, F::kWidth, "640"), unnamed},
       {Applet(kEntrance, 0), Unnamed(0, 1)},
       {Set(Applet(kEntrance, 0), F::kWidth, "640")},
       {},
       {{kYard, UnmatchedReason::kGone}}},
      {"a name repeated as loaded cannot be told apart, though the page kept only one",
       {yard, Applet(kYard, 1), Applet(kEntrance, 2)},
       {Set(yard, F::kWidth, "1"), Set(Applet(kYard, 1), F::kWidth, "2"),
        Set(Applet(kEntrance, 2), F::kWidth, "3")},
       {Applet(kYard, 0), Applet(kEntrance, 1)},
       {Set(Applet(kEntrance, 1), F::kWidth, "3")},
       {},
       {{kYard, UnmatchedReason::kAmbiguous}, {kYard, UnmatchedReason::kAmbiguous}}},
      {"a name repeated in the page now, by a copy added at the end, cannot be told apart",
       page,
       {Set(yard, F::kWidth, "640"), Set(entrance, F::kWidth, "640"), unnamed},
       {yard, entrance, unnamed, Applet(kYard, 3)},
       {Set(entrance, F::kWidth, "640")},
       {},
       {{kYard, UnmatchedReason::kAmbiguous}}},
      // Two applets of one name whose bindings another program swapped in place: which
      // element is the one the window changed cannot be told, so nothing is guessed.
      {"applets of one name whose bindings were swapped outside are not guessed",
       {yard, Applet(kYard, 1)},
       {Set(yard, F::kWidth, "500"), Applet(kYard, 1)},
       {Set(Set(yard, F::kServer, "10.0.0.1"), F::kSender, "cam-1"),
        Set(Applet(kYard, 1), F::kSender, "cam-0")},
       {},
       {},
       {{kYard, UnmatchedReason::kAmbiguous}}},
      {"applets of one name keep their order and bindings when the page gained others",
       {yard, Applet(kYard, 1), unnamed, Unnamed(1, 3)},
       {yard, Set(Applet(kYard, 1), F::kWidth, "500"), unnamed, Set(Unnamed(1, 3), F::kWidth, "7")},
       {Applet(kForeign, 9), yard, Applet(kYard, 1), unnamed, Unnamed(1, 3)},
       {Set(Applet(kYard, 1), F::kWidth, "500"), Set(Unnamed(1, 3), F::kWidth, "7")}},
  };
}

// A field changed on both sides takes the value the rule chooses for it.
std::vector<MergeCase> RuleCases() {
  const PageApplet yard = Applet(kYard, 0);
  const PageApplet entrance = Applet(kEntrance, 1);
  const std::vector<PageApplet> page = {yard, entrance};
  using F = AppletField;
  const ConflictRule windowWins = [](const AppletConflict&, const PageApplet&, const PageApplet&) {
    return ConflictSide::kWindow;
  };
  // The window's camera wins where the page's names one the rule does not know.
  const ConflictRule followCamera = [](const AppletConflict& conflict, const PageApplet& inPage,
                                       const PageApplet& edited) {
    return conflict.field == F::kSender && inPage.applet.Sender == "gone" &&
                   edited.applet.Sender == "cam-new"
               ? ConflictSide::kWindow
               : ConflictSide::kPage;
  };
  const std::vector<PageApplet> windowSide = {
      Set(Set(yard, F::kWidth, "500"), F::kSender, "cam-new"), entrance};
  const std::vector<PageApplet> pageSide = {Set(Set(yard, F::kWidth, "600"), F::kSender, "gone"),
                                            entrance};
  return {
      {"the window's values taken",
       page,
       windowSide,
       pageSide,
       {Set(Set(yard, F::kWidth, "500"), F::kSender, "cam-new")},
       {{kYard, F::kSender, "gone", "cam-new", ConflictSide::kWindow},
        {kYard, F::kWidth, "600", "500", ConflictSide::kWindow}},
       {},
       windowWins},
      {"each field decided on its own",
       page,
       windowSide,
       pageSide,
       {Set(Set(yard, F::kWidth, "600"), F::kSender, "cam-new")},
       {{kYard, F::kSender, "gone", "cam-new", ConflictSide::kWindow},
        {kYard, F::kWidth, "600", "500", ConflictSide::kPage}},
       {},
       followCamera},
  };
}

void ExpectMerges(const std::vector<MergeCase>& cases) {
  for (const MergeCase& test : cases) {
    const PageMerge merge = MergePageApplets(test.loaded, test.edited, test.now, test.rule);
    const PageMerge expected = {test.toWrite, test.conflicts, test.unmatched};
    EXPECT_EQ(Describe(merge), Describe(expected)) << "case: " << test.name;
    EXPECT_EQ(merge, expected) << "case: " << test.name;
  }
}

TEST(PageMergeTest, AppliesTheFieldsOnlyTheWindowChanged) { ExpectMerges(FieldCases()); }

TEST(PageMergeTest, FindsTheWindowsAppletsInThePageAsItIsNow) { ExpectMerges(MatchCases()); }

TEST(PageMergeTest, DecidesConflictsByTheRuleGiven) { ExpectMerges(RuleCases()); }

}  // namespace
