#include "site/pagemerge.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

namespace {

constexpr AppletField kFields[] = {
    AppletField::kName,      AppletField::kServer,     AppletField::kSender,
    AppletField::kStatistic, AppletField::kFullScreen, AppletField::kAnonymousAccess,
    AppletField::kWidth,     AppletField::kHeight,
};

std::string SwitchText(bool on) { return on ? "true" : "false"; }

// Every field as a text, so that one comparison serves texts and switches alike and a
// conflict can report the values as they are.
std::string FieldValue(const PageApplet& item, AppletField field) {
  const TNodeApplet& applet = item.applet;
  switch (field) {
    case AppletField::kName:
      return item.caption;
    case AppletField::kServer:
      return applet.Server;
    case AppletField::kSender:
      return applet.Sender;
    case AppletField::kStatistic:
      return SwitchText(applet.Statistic);
    case AppletField::kFullScreen:
      return SwitchText(applet.FullScreen);
    case AppletField::kAnonymousAccess:
      return SwitchText(applet.AnonymousAccess);
    case AppletField::kWidth:
      return applet.Width;
    case AppletField::kHeight:
      return applet.Height;
  }
  return {};
}

// Copies `field` of the window's version into the page's applet.
void ApplyField(const PageApplet& edited, AppletField field, PageApplet* target) {
  TNodeApplet& applet = target->applet;
  switch (field) {
    case AppletField::kName:
      target->caption = edited.caption;
      // The window gave the applet a name, so the caption is no longer made up.
      target->unnamed = false;
      return;
    case AppletField::kServer:
      applet.Server = edited.applet.Server;
      return;
    case AppletField::kSender:
      applet.Sender = edited.applet.Sender;
      return;
    case AppletField::kStatistic:
      applet.Statistic = edited.applet.Statistic;
      return;
    case AppletField::kFullScreen:
      applet.FullScreen = edited.applet.FullScreen;
      return;
    case AppletField::kAnonymousAccess:
      applet.AnonymousAccess = edited.applet.AnonymousAccess;
      return;
    case AppletField::kWidth:
      applet.Width = edited.applet.Width;
      return;
    case AppletField::kHeight:
      applet.Height = edited.applet.Height;
      return;
  }
}

bool WindowChanged(const PageApplet& loaded, const PageApplet& edited) {
  return std::any_of(std::begin(kFields), std::end(kFields), [&](AppletField field) {
    return FieldValue(loaded, field) != FieldValue(edited, field);
  });
}

// The page still holds the applets as loaded, one for one: same count, and at each
// position the same name, or an unnamed applet where one was unnamed.
bool SameLayout(const std::vector<PageApplet>& loaded, const std::vector<PageApplet>& now) {
  if (loaded.size() != now.size()) return false;
  for (size_t i = 0; i < loaded.size(); ++i) {
    if (loaded[i].unnamed != now[i].unnamed) return false;
    if (!loaded[i].unnamed && loaded[i].caption != now[i].caption) return false;
  }
  return true;
}

// How many applets carry each given name. A made-up caption is no name, so an unnamed
// applet neither counts nor is found by name.
std::map<std::string, int> NameCounts(const std::vector<PageApplet>& applets) {
  std::map<std::string, int> counts;
  for (const PageApplet& applet : applets) {
    if (!applet.unnamed) ++counts[applet.caption];
  }
  return counts;
}

}  // namespace

std::string_view AppletFieldName(AppletField field) {
  switch (field) {
    case AppletField::kName:
      return "name";
    case AppletField::kServer:
      return "server";
    case AppletField::kSender:
      return "sender";
    case AppletField::kStatistic:
      return "statistic";
    case AppletField::kFullScreen:
      return "is_full_screen";
    case AppletField::kAnonymousAccess:
      return "is_anonymous_access";
    case AppletField::kWidth:
      return "width";
    case AppletField::kHeight:
      return "height";
  }
  return {};
}

PageMerge MergePageApplets(const std::vector<PageApplet>& loaded,
                           const std::vector<PageApplet>& edited,
                           const std::vector<PageApplet>& now) {
  PageMerge merge;
  const bool byPosition = SameLayout(loaded, now);
  const std::map<std::string, int> loadedNames = NameCounts(loaded);
  const std::map<std::string, int> nowNames = NameCounts(now);

  // The index in `now` of the page's version of loaded[index], if it can still be told.
  auto match = [&](size_t index) -> std::optional<size_t> {
    if (byPosition) return index;
    const PageApplet& applet = loaded[index];
    if (applet.unnamed || loadedNames.at(applet.caption) != 1) return std::nullopt;
    const auto inPageCount = nowNames.find(applet.caption);
    if (inPageCount == nowNames.end() || inPageCount->second != 1) return std::nullopt;
    for (size_t i = 0; i < now.size(); ++i) {
      if (!now[i].unnamed && now[i].caption == applet.caption) return i;
    }
    return std::nullopt;
  };

  // The two lists are meant to be the same applets; should they ever differ in length,
  // the applets without a counterpart have nothing to compare against.
  const size_t count = std::min(loaded.size(), edited.size());
  for (size_t index = 0; index < count; ++index) {
    const PageApplet& before = loaded[index];
    const PageApplet& after = edited[index];
    if (!WindowChanged(before, after)) continue;

    const std::optional<size_t> position = match(index);
    if (!position) {
      merge.unmatched.push_back(before.caption);
      continue;
    }
    const PageApplet& inPage = now[*position];
    PageApplet target = inPage;
    bool applied = false;
    for (const AppletField field : kFields) {
      const std::string loadedValue = FieldValue(before, field);
      const std::string windowValue = FieldValue(after, field);
      if (windowValue == loadedValue) continue;
      const std::string pageValue = FieldValue(inPage, field);
      if (pageValue == windowValue) continue;  // both sides made the same change
      if (pageValue != loadedValue) {
        merge.conflicts.push_back({before.caption, field, pageValue, windowValue});
        continue;
      }
      ApplyField(after, field, &target);
      applied = true;
    }
    if (applied) merge.toWrite.push_back(std::move(target));
  }
  return merge;
}
