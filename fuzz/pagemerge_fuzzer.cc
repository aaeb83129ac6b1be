// Decodes three versions of a small page's applets from the input: as the window loaded
// them, as the window edited them (renames and record edits, the count and order kept)
// and as another program left the page (applets added, removed, moved, renamed, named or
// made unnamed, fields changed, other elements added between them), with the captions
// and element positions ReadApplets would give. Merges them, with or without a conflict
// rule, and checks that a side that changed nothing gives the other side's version, that
// every write goes to an applet the page holds, once, and keeps each field the window did
// not change as the page holds it, and that each conflict is reported as it is decided.
// Some inputs give the window a list of another length; those must only merge without a
// fault.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz/require.h"
#include "site/pagemerge.h"

namespace {

const std::string kUnnamedCaption = "\xC0\xEF\xEF\xEB\xE5\xF2";  // "Апплет"

// Few values, so that the sides meet often; a name may look like a made-up caption.
const std::string kNames[] = {"yard", "Yard", "gate", "\xC2\xF5\xEE\xE4", kUnnamedCaption + "0",
                              "porch"};
const std::string kServers[] = {"", "10.0.0.1", "10.0.0.2"};
const std::string kCameras[] = {"", "cam-0", "cam-1", "cam-2"};
const std::string kSizes[] = {"", "320", "240", "640"};

template <size_t N>
const std::string& Pick(FuzzedDataProvider* input, const std::string (&values)[N]) {
  return values[input->ConsumeIntegralInRange<size_t>(0, N - 1)];
}

// An index below `size`, which must be above 0.
size_t PickIndex(FuzzedDataProvider* input, size_t size) {
  return input->ConsumeIntegralInRange<size_t>(0, size - 1);
}

// The page's applets as ReadApplets gives them: the elements' positions among all
// APPLET elements (others may stand between), unnamed ones captioned by their count.
struct Element {
  std::string name;  // empty: unnamed
  TNodeApplet record;
  int othersBefore = 0;  // APPLET elements of others right before this one
};

std::vector<PageApplet> AppletsOf(const std::vector<Element>& elements) {
  std::vector<PageApplet> applets;
  int position = 0;
  int unnamedCount = 0;
  for (const Element& element : elements) {
    position += element.othersBefore;
    PageApplet applet{element.name, element.record, element.name.empty()};
    if (applet.unnamed) applet.caption = kUnnamedCaption + std::to_string(unnamedCount++);
    applet.applet.ElementId = position++;
    applets.push_back(std::move(applet));
  }
  return applets;
}

void EditRecord(FuzzedDataProvider* input, TNodeApplet* record) {
  switch (input->ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
      record->Server = Pick(input, kServers);
      break;
    case 1:
      record->Sender = Pick(input, kCameras);
      break;
    case 2:
      record->Width = Pick(input, kSizes);
      break;
    case 3:
      record->Height = Pick(input, kSizes);
      break;
    case 4: {
      const int which = input->ConsumeIntegralInRange<int>(0, 2);
      bool& on = which == 0   ? record->Statistic
                 : which == 1 ? record->FullScreen
                              : record->AnonymousAccess;
      on = !on;
      break;
    }
  }
}

Element NewElement(FuzzedDataProvider* input) {
  Element element;
  if (input->ConsumeBool()) element.name = Pick(input, kNames);
  element.record.Server = Pick(input, kServers);
  element.record.Sender = Pick(input, kCameras);
  element.record.Width = Pick(input, kSizes);
  element.record.Height = Pick(input, kSizes);
  return element;
}

std::vector<Element> LoadedPage(FuzzedDataProvider* input) {
  std::vector<Element> elements(input->ConsumeIntegralInRange<size_t>(0, 5));
  for (Element& element : elements) element = NewElement(input);
  return elements;
}

// The window's edits: a caption set (the applet keeps whether it was named), a record's
// field, or a binding cleared.
std::vector<PageApplet> WindowEdits(FuzzedDataProvider* input, std::vector<PageApplet> applets) {
  const size_t edits = input->ConsumeIntegralInRange<size_t>(0, 5);
  for (size_t edit = 0; edit < edits && !applets.empty(); ++edit) {
    PageApplet& applet = applets[PickIndex(input, applets.size())];
    switch (input->ConsumeIntegralInRange<int>(0, 2)) {
      case 0:
        applet.caption = Pick(input, kNames);
        break;
      case 1:
        EditRecord(input, &applet.applet);
        break;
      case 2:
        applet.applet.Server.clear();
        applet.applet.Sender.clear();
        break;
    }
  }
  return applets;
}

// What another program does to the page's elements.
std::vector<Element> PageEdits(FuzzedDataProvider* input, std::vector<Element> elements) {
  const size_t edits = input->ConsumeIntegralInRange<size_t>(0, 5);
  for (size_t edit = 0; edit < edits; ++edit) {
    const int kind = input->ConsumeIntegralInRange<int>(0, 5);
    if (kind == 0) {
      const size_t position = input->ConsumeIntegralInRange<size_t>(0, elements.size());
      elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(position), NewElement(input));
      continue;
    }
    if (elements.empty()) continue;
    const size_t index = PickIndex(input, elements.size());
    switch (kind) {
      case 1:
        elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(index));
        break;
      case 2: {
        Element moved = elements[index];
        elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(index));
        const size_t position = input->ConsumeIntegralInRange<size_t>(0, elements.size());
        elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(position), moved);
        break;
      }
      case 3:
        elements[index].name = input->ConsumeBool() ? Pick(input, kNames) : std::string();
        break;
      case 4:
        EditRecord(input, &elements[index].record);
        break;
      case 5:
        ++elements[index].othersBefore;
        break;
    }
  }
  return elements;
}

bool SameFields(const PageApplet& left, const PageApplet& right) {
  return std::all_of(std::begin(kAppletFields), std::end(kAppletFields), [&](AppletField field) {
    return AppletFieldValue(left, field) == AppletFieldValue(right, field);
  });
}

bool SameFields(const std::vector<PageApplet>& left, const std::vector<PageApplet>& right) {
  if (left.size() != right.size()) return false;
  for (size_t index = 0; index < left.size(); ++index) {
    if (!SameFields(left[index], right[index]) || left[index].unnamed != right[index].unnamed) {
      return false;
    }
  }
  return true;
}

// Which side a rule of the input takes for a field: the window's where its bit is set.
ConflictSide SideOf(unsigned windowFields, AppletField field) {
  return (windowFields >> static_cast<unsigned>(field)) & 1 ? ConflictSide::kWindow
                                                            : ConflictSide::kPage;
}

void CheckMerge(const std::vector<PageApplet>& loaded, const std::vector<PageApplet>& edited,
                const std::vector<PageApplet>& now, const PageMerge& merge, bool ruled,
                unsigned windowFields) {
  // The page with the merge's applets written into their elements.
  std::vector<PageApplet> written = now;
  std::set<int32_t> targets;
  for (const PageApplet& applet : merge.toWrite) {
    const auto element =
        std::find_if(written.begin(), written.end(), [&](const PageApplet& inPage) {
          return inPage.applet.ElementId == applet.applet.ElementId;
        });
    Require(element != written.end(), "every write goes to an applet the page holds");
    Require(targets.insert(applet.applet.ElementId).second, "no applet is written twice");
    Require(applet.unnamed == element->unnamed || !applet.unnamed, "a named applet stays named");
    // A field the window did not change stays as the page holds it; one the page changed
    // too is written only as a conflict decided for the window.
    for (const AppletField field : kAppletFields) {
      const std::string value = AppletFieldValue(applet, field);
      const std::string pageValue = AppletFieldValue(*element, field);
      if (value == pageValue) continue;
      const bool decidedForWindow = std::any_of(
          merge.conflicts.begin(), merge.conflicts.end(), [&](const AppletConflict& conflict) {
            return conflict.field == field && conflict.pageValue == pageValue &&
                   conflict.windowValue == value && conflict.taken == ConflictSide::kWindow;
          });
      bool windowChange = false;
      for (size_t index = 0; index < loaded.size(); ++index) {
        windowChange = windowChange ||
                       (AppletFieldValue(edited[index], field) == value &&
                        AppletFieldValue(loaded[index], field) != value &&
                        (AppletFieldValue(loaded[index], field) == pageValue || decidedForWindow));
      }
      Require(windowChange,
              "only the window's changes are written, over the page's own by a conflict");
    }
    *element = applet;
  }

  for (const AppletConflict& conflict : merge.conflicts) {
    Require(conflict.pageValue != conflict.windowValue, "a conflict holds two different values");
    const ConflictSide expected =
        ruled ? SideOf(windowFields, conflict.field) : ConflictSide::kPage;
    Require(conflict.taken == expected, "a conflict is decided by the rule, else for the page");
  }
  size_t changed = 0;
  for (size_t index = 0; index < loaded.size(); ++index) {
    if (!SameFields(loaded[index], edited[index])) ++changed;
  }
  Require(merge.unmatched.size() <= changed, "only applets the window changed are unmatched");

  if (changed == 0) {
    Require(merge.toWrite.empty() && merge.conflicts.empty() && merge.unmatched.empty(),
            "a window that changed nothing writes nothing");
  }
  // The page as loaded, though its applets may stand at other elements now.
  if (SameFields(loaded, now)) {
    Require(merge.conflicts.empty() && merge.unmatched.empty(),
            "a page that changed nothing has no conflict and loses no applet");
    for (size_t index = 0; index < written.size(); ++index) {
      Require(SameFields(written[index], edited[index]) &&
                  written[index].applet.ElementId == now[index].applet.ElementId,
              "a page that changed nothing takes the window's version");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const bool ruled = input.ConsumeBool();
  const unsigned windowFields = input.ConsumeIntegral<uint8_t>();
  const std::vector<Element> page = LoadedPage(&input);
  const std::vector<PageApplet> loaded = AppletsOf(page);
  std::vector<PageApplet> edited = WindowEdits(&input, loaded);
  const std::vector<PageApplet> now = AppletsOf(PageEdits(&input, page));
  // Some inputs end in a window's list of another length, named or not at random: the
  // merge must only take it without a fault.
  if (input.ConsumeIntegralInRange<int>(0, 7) == 7) {
    edited.resize(input.ConsumeIntegralInRange<size_t>(0, 7));
    for (PageApplet& applet : edited) {
      if (input.ConsumeBool()) applet.unnamed = !applet.unnamed;
      if (input.ConsumeBool()) applet.caption = Pick(&input, kNames);
    }
    MergePageApplets(loaded, edited, now, ConflictRule());
    return 0;
  }

  // The rule must be asked only about a real conflict, with the applets it names.
  const ConflictRule rule = [&](const AppletConflict& conflict, const PageApplet& inPage,
                                const PageApplet& window) {
    Require(AppletFieldValue(inPage, conflict.field) == conflict.pageValue &&
                AppletFieldValue(window, conflict.field) == conflict.windowValue,
            "the rule is given the values of the applets it is given");
    return SideOf(windowFields, conflict.field);
  };
  const PageMerge merge = MergePageApplets(loaded, edited, now, ruled ? rule : ConflictRule());
  CheckMerge(loaded, edited, now, merge, ruled, windowFields);
  return 0;
}
