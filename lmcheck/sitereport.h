#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "site/binding.h"
#include "site/pageencoding.h"

// What lmcheck found on a site: stream.ini's servers, the pages with their applets, the
// answers of the servers when asked, and the problems. Every text is UTF-8; paths are
// the file system's bytes.

enum class ProblemKind {
  kIniUnreadable,
  kSectionsMerge,
  kCameraRepeated,
  kKeyRepeated,
  kKeyDropped,
  kCameraEmpty,
  kPageUnreadable,
  kUnknownServer,
  kUnknownCamera,
  kAnonymousWithoutLogin,
  kLoginRefused,
  kServerUnreachable,
};

// "ini-unreadable", "sections-merge", ...: the names the reports give the kinds.
std::string_view ProblemKindName(ProblemKind kind);

struct Problem {
  ProblemKind kind;
  std::string file;  // stream.ini or the page the problem lies in
  std::string message;

  bool operator==(const Problem&) const = default;
};

struct ServerEntry {
  std::string address;
  bool login = false;  // whether seekgate has a login to send for an anonymous applet
  std::vector<std::string> cameras;
};

// "bound", "unknown-server", "unknown-camera", "unbound".
std::string_view BindingName(Binding binding);

struct AppletEntry {
  std::string caption;
  std::string server;
  std::string sender;
  std::string width;
  std::string height;
  bool statistic = false;
  bool fullScreen = false;
  bool anonymous = false;
  Binding binding = Binding::kUnbound;
};

struct PageEntry {
  std::string path;
  std::optional<PageEncoding> encoding;  // nothing: the page could not be read
  std::vector<AppletEntry> applets;
};

enum class LoginResult { kAccepted, kRefused, kUnreachable };

// "accepted", "refused", "unreachable".
std::string_view LoginResultName(LoginResult result);

struct OnlineEntry {
  std::string server;
  LoginResult result = LoginResult::kUnreachable;
  std::string detail;  // the server's reply line, or why none came
};

struct SiteReport {
  std::string iniPath;
  // stream.ini's servers as read, texts in Windows-1251; a report shows each as
  // ShownServer makes it, one at a time, so that a million servers are not held twice.
  std::vector<TConfServer> servers;
  std::vector<PageEntry> pages;
  std::optional<std::vector<OnlineEntry>> online;  // only when the servers were asked
  std::vector<Problem> problems;
};

// Where a report goes: its text handed over a piece at a time, so that the report of a
// site of a million servers never exists whole in memory.
using ReportSink = std::function<void(std::string_view text)>;

// A report's text is handed over in pieces of about this size.
constexpr size_t kReportPieceSize = 64 << 10;

// A server of stream.ini as the reports show it: texts in UTF-8.
ServerEntry ShownServer(const TConfServer& server);

// An applet of a page as the reports show it: texts in UTF-8.
AppletEntry ShownApplet(const PageApplet& applet, Binding binding);
