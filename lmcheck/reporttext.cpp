/*
 * Writes the readable report through a TextWriter, which buffers the text and hands it to the sink
 * in pieces. ReportText calls the section writers in a fixed order: servers, pages, the servers'
 * answers when they were asked, then problems, with a blank line between sections. It ends with
 * Finish, so the last piece, which may be smaller than kReportPieceSize, is delivered too. Texts
 * from files and servers pass through VisibleText. Escape codes are added only for
 * Colour::kTerminal.
 */
#include "lmcheck/reporttext.h"

#include <string_view>
#include <utility>

#include "lmcheck/visibletext.h"
#include "site/pageencoding.h"

namespace {

constexpr std::string_view kGreen = "\x1b[32m";
constexpr std::string_view kYellow = "\x1b[33m";
constexpr std::string_view kRed = "\x1b[31m";
constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kPlain = "\x1b[0m";

// A name or a value: visible, and "(none)" when empty.
std::string Shown(std::string_view value) { return value.empty() ? "(none)" : VisibleText(value); }

class TextWriter {
 public:
  TextWriter(Colour colour, const ReportSink& sink) : colour_(colour), sink_(sink) {}

  // `text` in `colour` when colours are on.
  void Coloured(std::string_view colour, std::string_view text) {
    // Each coloured text is closed with the reset code, so its colour never runs into the text
    // that follows.
    if (colour_ == Colour::kTerminal) out_ += colour;
    out_ += text;
    if (colour_ == Colour::kTerminal) out_ += kPlain;
  }
  void Heading(std::string_view text) {
    Coloured(kBold, text);
    out_ += '\n';
  }
  // Appending a string never hands text over; only a line end written through the char overload
  // does. Heading's line end is appended directly and so never triggers a hand-over.
  TextWriter& operator<<(std::string_view text) {
    out_ += text;
    return *this;
  }
  TextWriter& operator<<(char character) {
    out_ += character;
    // A line is whole: the text so far goes once it makes a piece.
    if (character == '\n' && out_.size() >= kReportPieceSize) Finish();
    return *this;
  }
  // Hands the text not yet handed over to the sink.
  void Finish() {
    if (!out_.empty()) sink_(out_);
    out_.clear();
  }

 private:
  Colour colour_;
  // This is only a reference, so the sink must outlive the writer, as it does inside ReportText.
  const ReportSink& sink_;
  std::string out_;
};

std::string_view BindingColour(Binding binding) {
  switch (binding) {
    case Binding::kBound:
      return kGreen;
    // Unbound is yellow rather than red because CheckApplet raises no problem for it.
    case Binding::kUnbound:
      return kYellow;
    case Binding::kUnknownServer:
    case Binding::kUnknownCamera:
      break;
  }
  return kRed;
}

void WriteServers(const SiteReport& report, TextWriter& out) {
  out.Heading("stream.ini: " + VisibleText(report.iniPath));
  if (report.servers.empty()) out << "  no servers\n";
  for (const TConfServer& read : report.servers) {
    // Servers are converted one at a time, so UTF-8 copies of every server never exist at once.
    const ServerEntry server = ShownServer(read);
    out << "  " << Shown(server.address) << (server.login ? "  (login)" : "  (no login)") << '\n';
    for (const std::string& camera : server.cameras) out << "    " << VisibleText(camera) << '\n';
  }
}

void WritePages(const SiteReport& report, TextWriter& out) {
  out.Heading("Pages:");
  if (report.pages.empty()) out << "  no pages\n";
  for (const PageEntry& page : report.pages) {
    out << "  " << VisibleText(page.path) << "  ";
    // A page without an encoding could not be read, or was an entry that is no regular file.
    if (!page.encoding) {
      out.Coloured(kRed, "unreadable");
      out << '\n';
      continue;
    }
    out << PageEncodingName(*page.encoding) << '\n';
    for (const AppletEntry& applet : page.applets) {
      out << "    " << VisibleText(applet.caption) << ": " << Shown(applet.server) << " / "
          << Shown(applet.sender) << "  ";
      out.Coloured(BindingColour(applet.binding), BindingName(applet.binding));
      out << "  " << VisibleText(applet.width) << "x" << VisibleText(applet.height);
      if (applet.anonymous) out << "  anonymous";
      if (applet.statistic) out << "  statistic";
      if (applet.fullScreen) out << "  full screen";
      out << '\n';
    }
  }
}

void WriteOnline(const std::vector<OnlineEntry>& online, TextWriter& out) {
  out.Heading("Servers asked:");
  // The list is present but empty, so the servers were asked and none qualified.
  if (online.empty()) out << "  no server has a login and a camera\n";
  for (const OnlineEntry& entry : online) {
    out << "  " << VisibleText(entry.server) << "  ";
    out.Coloured(entry.result == LoginResult::kAccepted ? kGreen : kRed,
                 LoginResultName(entry.result));
    out << "  " << VisibleText(entry.detail) << '\n';
  }
}

void WriteProblems(const SiteReport& report, TextWriter& out) {
  if (report.problems.empty()) {
    out.Heading("No problems.");
    return;
  }
  out.Heading("Problems (" + std::to_string(report.problems.size()) + "):");
  for (const Problem& problem : report.problems) {
    out << VisibleText(problem.file) << ": ";
    out.Coloured(kRed, ProblemKindName(problem.kind));
    out << ": " << VisibleText(problem.message) << '\n';
  }
}

}  // namespace

void ReportText(const SiteReport& report, Colour colour, const ReportSink& sink) {
  TextWriter out(colour, sink);
  WriteServers(report, out);
  out << '\n';
  WritePages(report, out);
  out << '\n';
  if (report.online) {
    WriteOnline(*report.online, out);
    out << '\n';
  }
  WriteProblems(report, out);
  // Without this call the text after the last full piece would never reach the sink.
  out.Finish();
}
