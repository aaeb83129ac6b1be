#include "lmcheck/pageaudit.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "site/binding.h"
#include "site/htmlparser.h"
#include "site/pagefiles.h"
#include "site/pages.h"

namespace {

// Whether the server `address` (which `servers` hold) has a login for anonymous applets.
bool HasLogin(const std::vector<TConfServer>& servers, const std::string& address) {
  const auto server = std::find_if(servers.begin(), servers.end(), [&](const TConfServer& entry) {
    return entry.Address == address;
  });
  return server != servers.end() && !server->Login.empty();
}

AppletEntry EntryOf(const PageApplet& applet, Binding binding) {
  const TNodeApplet& record = applet.applet;
  AppletEntry entry;
  entry.caption = Utf8FromWindows1251(applet.caption);
  entry.server = Utf8FromWindows1251(record.Server);
  entry.sender = Utf8FromWindows1251(record.Sender);
  entry.width = Utf8FromWindows1251(record.Width);
  entry.height = Utf8FromWindows1251(record.Height);
  entry.statistic = record.Statistic;
  entry.fullScreen = record.FullScreen;
  entry.anonymous = record.AnonymousAccess;
  entry.binding = binding;
  return entry;
}

// The problems of one applet of the page at `path`.
void CheckApplet(const AppletEntry& applet, bool serverHasLogin, const std::string& path,
                 std::vector<Problem>* problems) {
  const std::string name = "applet \"" + applet.caption + "\"";
  switch (applet.binding) {
    case Binding::kUnknownServer:
      problems->push_back({ProblemKind::kUnknownServer, path,
                           applet.server.empty()
                               ? name + " names camera \"" + applet.sender + "\" but no server"
                               : name + ": server " + applet.server + " is not in stream.ini"});
      return;
    case Binding::kUnknownCamera:
      problems->push_back({ProblemKind::kUnknownCamera, path,
                           name + ": server " + applet.server + " has no camera \"" +
                               applet.sender + "\" in stream.ini"});
      break;
    case Binding::kBound:
      break;
    case Binding::kUnbound:
      return;
  }
  if (applet.anonymous && !serverHasLogin) {
    problems->push_back({ProblemKind::kAnonymousWithoutLogin, path,
                         name + " is anonymous, but server " + applet.server +
                             " has no Login in stream.ini: seekgate refuses its visitors "
                             "(207)"});
  }
}

}  // namespace

void AuditPages(const std::string& webRoot, const std::vector<TConfServer>& servers,
                SiteReport* report) {
  for (const std::string& name : PageFiles(webRoot)) {
    PageEntry page;
    page.path = PagePath(webRoot, name);
    CHTMLParser parser;
    if (const platform::Status read = parser.LoadFile(page.path); !read.ok()) {
      report->problems.push_back({ProblemKind::kPageUnreadable, page.path,
                                  "cannot be read (" + std::string(std::strerror(read.systemError())) +
                                      "): the configurator shows it without applets"});
      report->pages.push_back(std::move(page));
      continue;
    }
    page.encoding = parser.Encoding();
    for (const PageApplet& applet : ReadApplets(parser)) {
      page.applets.push_back(EntryOf(applet, BindingOf(applet.applet, servers)));
      CheckApplet(page.applets.back(), HasLogin(servers, applet.applet.Server), page.path,
                  &report->problems);
    }
    report->pages.push_back(std::move(page));
  }
}
