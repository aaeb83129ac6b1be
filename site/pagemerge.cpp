#include "site/pagemerge.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <optional>
#include <utility>
#include <variant>

namespace {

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
  return std::any_of(std::begin(kAppletFields), std::end(kAppletFields), [&](AppletField field) {
    return AppletFieldValue(loaded, field) != AppletFieldValue(edited, field);
  });
}

// The applets of a page grouped by name, each group in page order. Unnamed applets form
// one group of their own, apart from any name.
class NameGroups {
 public:
  explicit NameGroups(const std::vector<PageApplet>& applets) {
    for (size_t index = 0; index < applets.size(); ++index) {
      groups_[KeyOf(applets[index])].push_back(index);
    }
  }

  // The indexes of the applets in `applet`'s group; empty when there are none.
  const std::vector<size_t>& GroupOf(const PageApplet& applet) const {
    static const std::vector<size_t> kNone;
    const auto group = groups_.find(KeyOf(applet));
    return group == groups_.end() ? kNone : group->second;
  }

 private:
  // A made-up caption is no name: every unnamed applet has the same key.
  static std::pair<bool, std::string> KeyOf(const PageApplet& applet) {
    return {applet.unnamed, applet.unnamed ? std::string() : applet.caption};
  }

  std::map<std::pair<bool, std::string>, std::vector<size_t>> groups_;
};

bool SameBinding(const PageApplet& left, const PageApplet& right) {
  return left.applet.Server == right.applet.Server && left.applet.Sender == right.applet.Sender;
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

namespace {

std::string SwitchText(bool on) { return on ? "true" : "false"; }

}  // namespace

std::string AppletFieldValue(const PageApplet& item, AppletField field) {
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

PageMerge MergePageApplets(const std::vector<PageApplet>& loaded,
                           const std::vector<PageApplet>& edited,
                           const std::vector<PageApplet>& now, const ConflictRule& rule) {
  PageMerge merge;
  const NameGroups loadedGroups(loaded);
  const NameGroups nowGroups(now);

  // The index in `now` of the page's version of loaded[index], or why it cannot be told.
  auto match = [&](size_t index) -> std::variant<size_t, UnmatchedReason> {
    const PageApplet& applet = loaded[index];
    const std::vector<size_t>& before = loadedGroups.GroupOf(applet);
    const std::vector<size_t>& inPage = nowGroups.GroupOf(applet);
    if (inPage.empty()) return UnmatchedReason::kGone;
    // A name held once on each side is the same applet, whatever the page did to it. An
    // unnamed applet has no name to go by, so its binding must confirm it too.
    if (before.size() == 1 && inPage.size() == 1 &&
        (!applet.unnamed || SameBinding(applet, now[inPage[0]]))) {
      return inPage[0];
    }
    if (before.size() != inPage.size()) return UnmatchedReason::kAmbiguous;
    const size_t order =
        static_cast<size_t>(std::find(before.begin(), before.end(), index) - before.begin());
    if (!SameBinding(applet, now[inPage[order]])) return UnmatchedReason::kAmbiguous;
    return inPage[order];
  };

  // The two lists are meant to be the same applets; should they ever differ in length,
  // the applets without a counterpart have nothing to compare against.
  const size_t count = std::min(loaded.size(), edited.size());
  for (size_t index = 0; index < count; ++index) {
    const PageApplet& before = loaded[index];
    const PageApplet& after = edited[index];
    if (!WindowChanged(before, after)) continue;

    const std::variant<size_t, UnmatchedReason> position = match(index);
    if (const auto* reason = std::get_if<UnmatchedReason>(&position)) {
      merge.unmatched.push_back({before.caption, *reason});
      continue;
    }
    const PageApplet& inPage = now[std::get<size_t>(position)];
    PageApplet target = inPage;
    bool applied = false;
    for (const AppletField field : kAppletFields) {
      const std::string loadedValue = AppletFieldValue(before, field);
      const std::string windowValue = AppletFieldValue(after, field);
      if (windowValue == loadedValue) continue;
      const std::string pageValue = AppletFieldValue(inPage, field);
      if (pageValue == windowValue) continue;  // both sides made the same change
      if (pageValue != loadedValue) {
        AppletConflict conflict{before.caption, field, pageValue, windowValue};
        if (rule) conflict.taken = rule(conflict, inPage, after);
        merge.conflicts.push_back(conflict);
        if (conflict.taken == ConflictSide::kPage) continue;
      }
      ApplyField(after, field, &target);
      applied = true;
    }
    if (applied) merge.toWrite.push_back(std::move(target));
  }
  return merge;
}
