#include "site/pages.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/codepage.h"

namespace {

constexpr std::string_view kSystemAppletType = "zorivex";
constexpr std::string_view kUnnamedAppletCaption = "\xC0\xEF\xEF\xEB\xE5\xF2";  // "Апплет"
constexpr std::string_view kTrue = "true";
constexpr std::string_view kFalse = "false";

std::string ToWindows1251(std::optional<std::u16string_view> value) {
  return value ? platform::Utf16ToWindows1251(*value) : std::string();
}

std::u16string ToPageText(std::string_view value) { return platform::Windows1251ToUtf16(value); }

std::string_view SwitchText(bool on) { return on ? kTrue : kFalse; }

// Writes the fields of one applet record that differ from what the page holds now.
class AppletWriter {
 public:
  AppletWriter(const PageApplet& applet, CHTMLParser* parser,
               std::vector<AppletWriteProblem>* problems)
      : applet_(applet), parser_(parser), problems_(problems) {}

  void Attribute(std::string_view name, const std::string& value, const std::string& now) {
    if (value == now) return;
    Report(name, value, parser_->SetAttribute(applet_.applet.ElementId, name, ToPageText(value)));
  }

  void Param(std::string_view name, const std::string& value, const std::string& now) {
    if (value == now) return;
    Report(name, value, parser_->SetParam(applet_.applet.ElementId, name, ToPageText(value)));
  }

  void Switch(std::string_view name, bool value, bool now) {
    if (value == now) return;
    const std::string text(SwitchText(value));
    Report(name, text, parser_->SetParam(applet_.applet.ElementId, name, ToPageText(text)));
  }

 private:
  void Report(std::string_view name, const std::string& value, HtmlSetResult result) {
    AppletWriteProblemKind kind = AppletWriteProblemKind::kRefused;
    switch (result) {
      case HtmlSetResult::kSet:
        return;
      case HtmlSetResult::kNotCarried:
        kind = AppletWriteProblemKind::kNotCarried;
        break;
      case HtmlSetResult::kRefused:
        kind = AppletWriteProblemKind::kRefused;
        break;
      case HtmlSetResult::kOutsideEncoding:
        kind = AppletWriteProblemKind::kOutsideEncoding;
        break;
    }
    problems_->push_back({applet_.caption, std::string(name), value, kind});
  }

  const PageApplet& applet_;
  CHTMLParser* parser_;
  std::vector<AppletWriteProblem>* problems_;
};

}  // namespace

std::vector<PageApplet> ReadApplets(const CHTMLParser& parser) {
  std::vector<PageApplet> applets;
  int unnamedCount = 0;
  for (unsigned position = 0; position < parser.GetElementCount(); ++position) {
    const int id = parser.GetElementId(static_cast<int>(position));
    if (ToWindows1251(parser.GetAttribute(id, "atype")) != kSystemAppletType) continue;

    PageApplet applet;
    applet.caption = ToWindows1251(parser.GetAttribute(id, "name"));
    if (applet.caption.empty()) {
      applet.unnamed = true;
      applet.caption = std::string(kUnnamedAppletCaption) + std::to_string(unnamedCount++);
    }
    TNodeApplet& record = applet.applet;
    record.ElementId = id;
    record.Width = ToWindows1251(parser.GetAttribute(id, "width"));
    record.Height = ToWindows1251(parser.GetAttribute(id, "height"));
    record.Server = ToWindows1251(parser.GetParam(id, "server"));
    record.Sender = ToWindows1251(parser.GetParam(id, "sender"));
    record.Statistic = ToWindows1251(parser.GetParam(id, "statistic")) == kTrue;
    record.FullScreen = ToWindows1251(parser.GetParam(id, "is_full_screen")) == kTrue;
    record.AnonymousAccess = ToWindows1251(parser.GetParam(id, "is_anonymous_access")) == kTrue;
    applets.push_back(std::move(applet));
  }
  return applets;
}

std::optional<std::vector<PageApplet>> ReadPageApplets(const std::string& path) {
  CHTMLParser parser;
  if (!parser.LoadFile(path).ok()) return std::nullopt;
  return ReadApplets(parser);
}

std::vector<AppletWriteProblem> WriteApplets(const std::vector<PageApplet>& applets,
                                             CHTMLParser* parser) {
  std::vector<AppletWriteProblem> problems;
  const std::vector<PageApplet> inPage = ReadApplets(*parser);
  for (const PageApplet& applet : applets) {
    const TNodeApplet& record = applet.applet;
    // Only an element that is still one of ours takes an applet's values.
    const auto now = std::find_if(inPage.begin(), inPage.end(), [&](const PageApplet& read) {
      return read.applet.ElementId == record.ElementId;
    });
    if (now == inPage.end()) continue;
    AppletWriter writer(applet, parser, &problems);
    writer.Attribute("name", applet.caption, now->caption);
    writer.Param("server", record.Server, now->applet.Server);
    writer.Param("sender", record.Sender, now->applet.Sender);
    writer.Switch("statistic", record.Statistic, now->applet.Statistic);
    writer.Switch("is_full_screen", record.FullScreen, now->applet.FullScreen);
    writer.Switch("is_anonymous_access", record.AnonymousAccess, now->applet.AnonymousAccess);
    writer.Attribute("width", record.Width, now->applet.Width);
    writer.Attribute("height", record.Height, now->applet.Height);
  }
  return problems;
}

platform::Status WritePageApplets(const std::string& path, const std::vector<PageApplet>& applets,
                                  std::vector<AppletWriteProblem>* problems) {
  CHTMLParser parser;
  if (const platform::Status read = parser.LoadFile(path); !read.ok()) return read;
  std::vector<AppletWriteProblem> refused = WriteApplets(applets, &parser);
  if (problems != nullptr) *problems = std::move(refused);
  return parser.SaveFile(path);
}
