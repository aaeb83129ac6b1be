/*
 * Names the report's enum values for both reports, and converts the Windows-1251 records read from
 * stream.ini and the pages into the UTF-8 entries that the reports show. Every kind, binding and
 * result has a fixed name, and a value outside its enumerators falls back to a default name.
 */
#include "lmcheck/sitereport.h"

#include <algorithm>

#include "platform/codepage.h"

std::string_view ProblemKindName(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::kIniUnreadable:
      return "ini-unreadable";
    case ProblemKind::kSectionsMerge:
      return "sections-merge";
    case ProblemKind::kCameraRepeated:
      return "camera-repeated";
    case ProblemKind::kKeyRepeated:
      return "key-repeated";
    case ProblemKind::kKeyDropped:
      return "key-dropped";
    case ProblemKind::kCameraEmpty:
      return "camera-empty";
    case ProblemKind::kPageUnreadable:
      return "page-unreadable";
    case ProblemKind::kUnknownServer:
      return "unknown-server";
    case ProblemKind::kUnknownCamera:
      return "unknown-camera";
    case ProblemKind::kAnonymousWithoutLogin:
      return "anonymous-without-login";
    case ProblemKind::kLoginRefused:
      return "login-refused";
    case ProblemKind::kServerUnreachable:
      return "server-unreachable";
  }
  // This is reached only for a value outside the listed enumerators.
  return "unknown";
}

std::string_view BindingName(Binding binding) {
  switch (binding) {
    case Binding::kBound:
      return "bound";
    case Binding::kUnknownServer:
      return "unknown-server";
    case Binding::kUnknownCamera:
      return "unknown-camera";
    case Binding::kUnbound:
      return "unbound";
  }
  // A value outside the enumerators is named like kUnbound.
  return "unbound";
}

std::string_view LoginResultName(LoginResult result) {
  switch (result) {
    case LoginResult::kAccepted:
      return "accepted";
    case LoginResult::kRefused:
      return "refused";
    case LoginResult::kUnreachable:
      return "unreachable";
  }
  return "unreachable";
}

ServerEntry ShownServer(const TConfServer& server) {
  // Only whether a Login exists is kept; the Login text itself is not copied into the entry.
  ServerEntry shown{Utf8FromWindows1251(server.Address), !server.Login.empty(), {}};
  shown.cameras.reserve(server.Senders.size());
  for (const std::string& camera : server.Senders) {
    shown.cameras.push_back(Utf8FromWindows1251(camera));
  }
  return shown;
}

// The caption comes from the PageApplet, and every other text comes from its record. The binding
// is supplied by the caller, which AuditPages takes from its BindingIndex.
AppletEntry ShownApplet(const PageApplet& applet, Binding binding) {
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
