#include "lmsite/sitelisting.h"

#include <algorithm>

#include "lmcheck/reportjson.h"
#include "lmcheck/sitereport.h"
#include "lmsite/siteedit.h"
#include "lmsite/terminaltext.h"
#include "platform/terminal.h"
#include "site/binding.h"
#include "site/pagemerge.h"

namespace {

void AppendServerChanges(const SiteDocument& document, std::string* text) {
  const std::vector<TConfServer>& loaded = document.loadedServers();
  std::vector<bool> kept(loaded.size(), false);
  std::string lines;
  for (const TrackedServer& tracked : document.TrackedServers()) {
    const TConfServer& server = tracked.server;
    const std::string name = "  server " + Shown(server.Address);
    if (tracked.origin < 0) {
      lines += name + ": added\n";
      if (!server.Login.empty()) lines += name + ": login " + Shown(server.Login) + "\n";
      if (!server.Password.empty()) lines += name + ": password set\n";
      for (const std::string& camera : server.Senders) {
        lines += name + ": camera " + Shown(camera) + " added\n";
      }
      continue;
    }
    const TConfServer& before = loaded[tracked.origin];
    kept[tracked.origin] = true;
    if (before.Address != server.Address) {
      lines += "  server " + Shown(before.Address) + ": address changed to " +
               Shown(server.Address) + "\n";
    }
    if (before.Login != server.Login) {
      lines += name + ": login " + Shown(before.Login) + " -> " + Shown(server.Login) + "\n";
    }
    if (before.Password != server.Password) lines += name + ": password changed\n";
    std::vector<bool> camerasKept(before.Senders.size(), false);
    for (size_t camera = 0; camera < server.Senders.size(); ++camera) {
      const int origin = tracked.cameraOrigins[camera];
      if (origin < 0) {
        lines += name + ": camera " + Shown(server.Senders[camera]) + " added\n";
        continue;
      }
      camerasKept[origin] = true;
      if (before.Senders[origin] != server.Senders[camera]) {
        lines += name + ": camera " + Shown(before.Senders[origin]) + " renamed " +
                 Shown(server.Senders[camera]) + "\n";
      }
    }
    for (size_t camera = 0; camera < before.Senders.size(); ++camera) {
      if (!camerasKept[camera]) {
        lines += name + ": camera " + Shown(before.Senders[camera]) + " removed\n";
      }
    }
  }
  for (size_t server = 0; server < loaded.size(); ++server) {
    if (!kept[server]) lines += "  server " + Shown(loaded[server].Address) + ": removed\n";
  }
  if (!lines.empty()) *text += ShownPath(document.configurationPath()) + "\n" + lines;
}

void AppendPageChanges(const DocumentPage& page, std::string* text) {
  std::string lines;
  for (size_t index = 0; index < page.applets.size() && index < page.loaded.size(); ++index) {
    const PageApplet& before = page.loaded[index];
    const PageApplet& after = page.applets[index];
    for (const AppletField field : kAppletFields) {
      const std::string old = AppletFieldValue(before, field);
      const std::string now = AppletFieldValue(after, field);
      if (old == now) continue;
      lines += "  applet " + Shown(before.caption) + ": " + std::string(AppletFieldName(field)) +
               " " + ShownFieldValue(field, old) + " -> " + ShownFieldValue(field, now) + "\n";
    }
  }
  if (!lines.empty()) *text += ShownPath(page.path) + "\n" + lines;
}

}  // namespace

std::string ServersText(const std::vector<TConfServer>& servers) {
  std::string text;
  for (const TConfServer& server : servers) {
    text += Shown(server.Address);
    text += server.Login.empty() ? "  no login\n" : "  login " + Shown(server.Login) + "\n";
    for (const std::string& camera : server.Senders) text += "  " + Shown(camera) + "\n";
  }
  return text;
}

std::string ServersJsonText(const std::vector<TConfServer>& servers) {
  return ServersJson(servers);
}

std::string AppletsText(const SiteDocument& document, const std::vector<size_t>& pages) {
  const BindingIndex bindings(document.servers());
  std::string text;
  for (const size_t index : pages) {
    const DocumentPage& page = document.pages()[index];
    if (!page.readStatus.ok()) continue;
    text += ShownPath(PageName(document, index)) + "\n";
    for (const PageApplet& applet : page.applets) {
      const TNodeApplet& record = applet.applet;
      text += "  " + Shown(applet.caption) + "  server " + Shown(record.Server) + " camera " +
              Shown(record.Sender) + "  size " + Shown(record.Width) + " x " + Shown(record.Height);
      if (record.Statistic) text += "  statistic";
      if (record.FullScreen) text += "  is_full_screen";
      if (record.AnonymousAccess) text += "  is_anonymous_access";
      text += "  (" + std::string(BindingName(bindings.Of(record))) + ")\n";
    }
  }
  return text;
}

std::string AppletsJsonText(const SiteDocument& document, const std::vector<size_t>& pages) {
  const BindingIndex bindings(document.servers());
  std::vector<PageEntry> entries;
  for (const size_t index : pages) {
    const DocumentPage& page = document.pages()[index];
    if (!page.readStatus.ok()) continue;
    PageEntry entry;
    entry.path = platform::Utf8OfPath(page.path);
    for (const PageApplet& applet : page.applets) {
      entry.applets.push_back(ShownApplet(applet, bindings.Of(applet.applet)));
    }
    entries.push_back(std::move(entry));
  }
  return PagesJson(entries);
}

std::string ChangesText(const SiteDocument& document) {
  std::string text;
  AppendServerChanges(document, &text);
  for (const DocumentPage& page : document.pages()) AppendPageChanges(page, &text);
  return text;
}
