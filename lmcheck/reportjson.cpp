#include "lmcheck/reportjson.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <utility>

namespace {

using Json = nlohmann::ordered_json;

// Takes the texts over: a camera name of 50 MB is not copied once more.
Json ServerJson(ServerEntry server) {
  Json cameras = Json::array();
  for (std::string& camera : server.cameras) cameras.push_back(Json(std::move(camera)));
  Json json = Json::object();
  json["address"] = Json(std::move(server.address));
  json["login"] = server.login;
  json["cameras"] = std::move(cameras);
  return json;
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

// Appends `value` to `out` as dump(2) writes it at a nesting of `indent` spaces, handing
// `out` to `sink` whenever it makes a piece.
void AppendDumped(const Json& value, size_t indent, std::string* out, const ReportSink& sink) {
  const std::string text = value.dump(2, ' ', false, Json::error_handler_t::replace);
  // JSON strings hold no raw line breaks: each one is the dump's own.
  for (const char character : text) {
    *out += character;
    if (character == '\n') out->append(indent, ' ');
    if (out->size() >= kReportPieceSize) {
      sink(*out);
      out->clear();
    }
  }
}

// Appends `"key": [...]` with the elements that `element` makes of `items`, as dump(2)
// lays it out at a nesting of `indent` spaces. One element at a time, so the document
// never exists as a tree: a stream.ini of a million servers would take gigabytes so.
template <typename Items, typename MakeElement>
void AppendArray(std::string* out, std::string_view key, const Items& items, size_t indent,
                 const MakeElement& element, const ReportSink& sink) {
  *out += '"';
  *out += key;
  *out += "\": [";
  bool first = true;
  for (const auto& item : items) {
    const std::optional<Json> made = element(item);
    if (!made) continue;
    *out += first ? "\n" : ",\n";
    first = false;
    out->append(indent + 2, ' ');
    AppendDumped(*made, indent + 2, out, sink);
  }
  if (!first) {
    *out += '\n';
    out->append(indent, ' ');
  }
  *out += ']';
}

}  // namespace

void ReportJson(const SiteReport& report, const ReportSink& sink) {
  std::string out = "{\n  \"ini\": {\n    \"path\": ";
  AppendDumped(Json(report.iniPath), 4, &out, sink);
  out += ",\n    ";
  AppendArray(
      &out, "servers", report.servers, 4,
      [](const TConfServer& server) {
        return std::optional<Json>(ServerJson(ShownServer(server)));
      },
      sink);
  out += "\n  },\n  ";
  AppendArray(
      &out, "pages", report.pages, 2,
      [](const PageEntry& page) {
        return page.encoding ? std::optional<Json>(PageJson(page)) : std::nullopt;
      },
      sink);
  if (report.online) {
    out += ",\n  ";
    AppendArray(
        &out, "online", *report.online, 2,
        [](const OnlineEntry& entry) {
          return std::optional<Json>({{"server", entry.server},
                                      {"result", LoginResultName(entry.result)},
                                      {"detail", entry.detail}});
        },
        sink);
  }
  out += ",\n  ";
  AppendArray(
      &out, "problems", report.problems, 2,
      [](const Problem& problem) {
        return std::optional<Json>({{"kind", ProblemKindName(problem.kind)},
                                    {"file", problem.file},
                                    {"message", problem.message}});
      },
      sink);
  out += "\n}\n";
  sink(out);
}
