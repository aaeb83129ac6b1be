/*
 * Reads and writes this system's applets in a page through CHTMLParser, converting between the
 * page's UTF-16 text and the records' Windows-1251 strings. ReadApplets picks the APPLET elements
 * of the system's type and fills one record per element, numbering the unnamed ones. WriteApplets
 * puts each record back into the element its ElementId names, through SetValue. SetValue changes
 * only items the element already carries, and only where the value differs. WritePageApplets loads
 * the file afresh before writing, so the rest of the page comes from the file as it is on disk at
 * save time. Two lookups check a binding's server and camera against the server list.
 */
#include "configurator/pages.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/codepage.h"

namespace {

constexpr std::string_view kSystemAppletType = "zorivex";
constexpr std::string_view kUnnamedAppletCaption = "\xC0\xEF\xEF\xEB\xE5\xF2";  // "Апплет"
constexpr std::string_view kTrue = "true";
constexpr std::string_view kFalse = "false";

// A missing item becomes an empty text, so an element without a width attribute reads as Width "".
std::string ToWindows1251(std::optional<std::u16string_view> value) {
  return value ? platform::Utf16ToWindows1251(*value) : std::string();
}

// The records' texts were C strings, ended by their first zero byte; a zero unit
// written into a page would end the text that the next load scans.
std::u16string ToPageText(std::string_view value) {
  // For "abc\0def" only "abc" is kept; a value without a zero byte is kept whole, since substr up
  // to npos takes everything.
  return platform::Windows1251ToUtf16(value.substr(0, value.find('\0')));
}

enum class PairKind { kAttribute, kParam };

// Gives the named attribute or PARAM of element `id` the record's `value`. A value that
// reads into the record as it stands is left as it is in the page: a character that
// Windows-1251 cannot hold reads as "?", and an unchanged record must not write that
// "?" over the page's own character.
void SetValue(PairKind kind, int id, std::string_view name, std::string_view value,
              CHTMLParser* parser) {
  const std::optional<std::u16string_view> current =
      kind == PairKind::kAttribute ? parser->GetAttribute(id, name) : parser->GetParam(id, name);
  if (!current) return;  // the parser never adds an item
  // The record's text is cut at its zero byte before the comparison, so a record compares by the
  // part that a later load would see.
  const std::u16string text = ToPageText(value);
  if (platform::Utf16ToWindows1251(*current) == platform::Utf16ToWindows1251(text)) return;
  if (kind == PairKind::kAttribute) {
    parser->SetAttribute(id, name, text);
  } else {
    parser->SetParam(id, name, text);
  }
}

std::string_view SwitchText(bool on) { return on ? kTrue : kFalse; }

}  // namespace

std::vector<PageApplet> ReadApplets(const CHTMLParser& parser) {
  std::vector<PageApplet> applets;
  // Counts only the unnamed applets: for applets named "a", unnamed, "b", unnamed, the captions
  // are "a", Апплет0, "b", Апплет1.
  int unnamedCount = 0;
  for (unsigned position = 0; position < parser.GetElementCount(); ++position) {
    // The record keeps the parser's id rather than the loop position, because WriteApplets
    // addresses the element by that id.
    const int id = parser.GetElementId(static_cast<int>(position));
    if (ToWindows1251(parser.GetAttribute(id, "atype")) != kSystemAppletType) continue;

    PageApplet applet;
    applet.caption = ToWindows1251(parser.GetAttribute(id, "name"));
    if (applet.caption.empty()) {
      applet.caption = std::string(kUnnamedAppletCaption) + std::to_string(unnamedCount++);
    }
    TNodeApplet& record = applet.applet;
    record.ElementId = id;
    record.Width = ToWindows1251(parser.GetAttribute(id, "width"));
    record.Height = ToWindows1251(parser.GetAttribute(id, "height"));
    record.Server = ToWindows1251(parser.GetParam(id, "server"));
    record.Sender = ToWindows1251(parser.GetParam(id, "sender"));
    // The match is exact and case-sensitive: "TRUE", "1" or a missing PARAM all read as false.
    record.Statistic = ToWindows1251(parser.GetParam(id, "statistic")) == kTrue;
    record.FullScreen = ToWindows1251(parser.GetParam(id, "is_full_screen")) == kTrue;
    record.AnonymousAccess = ToWindows1251(parser.GetParam(id, "is_anonymous_access")) == kTrue;
    applets.push_back(std::move(applet));
  }
  return applets;
}

std::optional<std::vector<PageApplet>> ReadPageApplets(const std::string& path) {
  CHTMLParser parser;
  // An unreadable page gives nothing, so callers can tell it apart from a readable page with no
  // applets, which gives an empty vector.
  if (!parser.LoadFile(path)) return std::nullopt;
  return ReadApplets(parser);
}

void WriteApplets(const std::vector<PageApplet>& applets, CHTMLParser* parser) {
  for (const PageApplet& applet : applets) {
    const TNodeApplet& record = applet.applet;
    const int id = record.ElementId;
    // SetValue skips items the element lacks, so a generated caption reaches the page only when
    // the element carries a name attribute.
    SetValue(PairKind::kAttribute, id, "name", applet.caption, parser);
    SetValue(PairKind::kParam, id, "server", record.Server, parser);
    SetValue(PairKind::kParam, id, "sender", record.Sender, parser);
    SetValue(PairKind::kParam, id, "statistic", SwitchText(record.Statistic), parser);
    SetValue(PairKind::kParam, id, "is_full_screen", SwitchText(record.FullScreen), parser);
    SetValue(PairKind::kParam, id, "is_anonymous_access", SwitchText(record.AnonymousAccess),
             parser);
    SetValue(PairKind::kAttribute, id, "width", record.Width, parser);
    SetValue(PairKind::kAttribute, id, "height", record.Height, parser);
  }
}

PageSaveResult WritePageApplets(const std::string& path, const std::vector<PageApplet>& applets) {
  CHTMLParser parser;
  // The file is read before anything is written, so an unreadable page is left untouched.
  if (!parser.LoadFile(path)) return PageSaveResult::kCannotOpen;
  WriteApplets(applets, &parser);
  // Any save result other than kSaved counts as kCannotWrite.
  return parser.SaveFile(path) == HtmlSaveResult::kSaved ? PageSaveResult::kSaved
                                                         : PageSaveResult::kCannotWrite;
}

bool ServerExists(const std::vector<TConfServer>& servers, const std::string& address) {
  return std::any_of(servers.begin(), servers.end(),
                     [&](const TConfServer& server) { return server.Address == address; });
}

// Servers may share an address, so a camera listed under any of them counts; a server with the
// right address but without the camera does not end the search.
bool CameraExists(const std::vector<TConfServer>& servers, const std::string& address,
                  const std::string& camera) {
  return std::any_of(servers.begin(), servers.end(), [&](const TConfServer& server) {
    return server.Address == address &&
           std::find(server.Senders.begin(), server.Senders.end(), camera) != server.Senders.end();
  });
}
