#include "lmcheck/reportjson.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

Json ServerJson(const ServerEntry& server) {
  return {{"address", server.address}, {"login", server.login}, {"cameras", server.cameras}};
}

Json AppletJson(const AppletEntry& applet) {
  return {{"caption", applet.caption},
          {"server", applet.server},
          {"sender", applet.sender},
          {"width", applet.width},
          {"height", applet.height},
          {"statistic", applet.statistic},
          {"full_screen", applet.fullScreen},
          {"anonymous", applet.anonymous},
          {"binding", BindingName(applet.binding)}};
}

Json PageJson(const PageEntry& page) {
  Json applets = Json::array();
  for (const AppletEntry& applet : page.applets) applets.push_back(AppletJson(applet));
  return {{"path", page.path},
          {"encoding", PageEncodingName(*page.encoding)},
          {"applets", std::move(applets)}};
}

}  // namespace

std::string ReportJson(const SiteReport& report) {
  Json servers = Json::array();
  for (const ServerEntry& server : report.servers) servers.push_back(ServerJson(server));
  Json pages = Json::array();
  for (const PageEntry& page : report.pages) {
    if (page.encoding) pages.push_back(PageJson(page));
  }

  Json document;
  document["ini"] = {{"path", report.iniPath}, {"servers", std::move(servers)}};
  document["pages"] = std::move(pages);
  if (report.online) {
    Json online = Json::array();
    for (const OnlineEntry& entry : *report.online) {
      online.push_back({{"server", entry.server},
                        {"result", LoginResultName(entry.result)},
                        {"detail", entry.detail}});
    }
    document["online"] = std::move(online);
  }
  Json problems = Json::array();
  for (const Problem& problem : report.problems) {
    problems.push_back({{"kind", ProblemKindName(problem.kind)},
                        {"file", problem.file},
                        {"message", problem.message}});
  }
  document["problems"] = std::move(problems);
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
