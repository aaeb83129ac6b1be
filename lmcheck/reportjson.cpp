#include "lmcheck/reportjson.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "site/pageencoding.h"

namespace {

using Json = nlohmann::ordered_json;

// The bytes of `name` in lower-case hex when they are no UTF-8: the readable text then
// has U+FFFD in their place, and a script needs the bytes to find the file.
std::optional<std::string> HexUnlessUtf8(std::string_view name) {
  if (IsValidUtf8(name)) return std::nullopt;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(name.size() * 2);
  for (const char character : name) {
    const unsigned char byte = static_cast<unsigned char>(character);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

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
  Json json = {{"path", page.path}};
  if (std::optional<std::string> bytes = HexUnlessUtf8(page.path)) {
    json["path_bytes"] = std::move(*bytes);
  }
  if (page.encoding) json["encoding"] = PageEncodingName(*page.encoding);
  json["applets"] = std::move(applets);
  return json;
}

// Appends `value` to `out` as dump(2) writes it at a nesting of `indent` spaces, handing
// `out` to `sink` whenever it makes a piece. Every control character is escaped: the
// dump escapes C0, and DEL and C1 (U+0080-U+009F) are escaped here, so that no text of
// the report reaches a terminal that shows it raw.
void AppendDumped(const Json& value, size_t indent, std::string* out, const ReportSink& sink) {
  const std::string text = value.dump(2, ' ', false, Json::error_handler_t::replace);
  // The dump is well-formed UTF-8 (bytes of no character became U+FFFD), and outside its
  // strings it is ASCII without DEL: a DEL byte, or 0xC2 (always a lead byte here) with
  // 0x80-0x9F after it, is a character of a string.
  const auto byte = [&text](size_t at) { return static_cast<unsigned char>(text[at]); };
  for (size_t position = 0; position < text.size(); ++position) {
    const char character = text[position];
    if (byte(position) == 0x7F) {
      *out += "\\u007f";
    } else if (byte(position) == 0xC2 && position + 1 < text.size() && byte(position + 1) <= 0x9F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(byte(++position)));
      *out += escaped;
    } else {
      *out += character;
      // JSON strings hold no raw line breaks: each one is the dump's own.
      if (character == '\n') out->append(indent, ' ');
    }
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
  if (const std::optional<std::string> bytes = HexUnlessUtf8(report.iniPath)) {
    out += "\"path_bytes\": \"" + *bytes + "\",\n    ";
  }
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
        Json json = {{"kind", ProblemKindName(problem.kind)}, {"file", problem.file}};
        if (std::optional<std::string> bytes = HexUnlessUtf8(problem.file)) {
          json["file_bytes"] = std::move(*bytes);
        }
        json["message"] = problem.message;
        return std::optional<Json>(std::move(json));
      },
      sink);
  out += "\n}\n";
  sink(out);
}

namespace {

// `{"key": [...]}` of `items` as AppendArray lays them out, whole.
template <typename Items, typename MakeElement>
std::string ListJson(std::string_view key, const Items& items, const MakeElement& element) {
  std::string text;
  std::string out = "{\n  ";
  const ReportSink collect = [&text](std::string_view piece) { text += piece; };
  AppendArray(&out, key, items, 2, element, collect);
  out += "\n}\n";
  return text + out;
}

}  // namespace

std::string ServersJson(const std::vector<TConfServer>& servers) {
  return ListJson("servers", servers, [](const TConfServer& server) {
    return std::optional<Json>(ServerJson(ShownServer(server)));
  });
}

std::string PagesJson(const std::vector<PageEntry>& pages) {
  return ListJson("pages", pages,
                  [](const PageEntry& page) { return std::optional<Json>(PageJson(page)); });
}
