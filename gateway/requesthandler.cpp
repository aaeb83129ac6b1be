#include "gateway/requesthandler.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "gateway/archivenavigator.h"
#include "gateway/base64codec.h"
#include "gateway/navigationrequest.h"
#include "gateway/querystringparser.h"
#include "gateway/urlencoder.h"
#include "platform/file.h"
#include "platform/integertext.h"
#include "platform/profile.h"
#include "platform/streamini.h"

namespace {

// "<time stamp> В конфигурационном файле не существует сервер <server>"
constexpr std::string_view kServerNotConfigured =
    " \xC2 \xEA\xEE\xED\xF4\xE8\xE3\xF3\xF0\xE0\xF6\xE8\xEE\xED\xED\xEE\xEC \xF4\xE0\xE9\xEB\xE5 "
    "\xED\xE5 \xF1\xF3\xF9\xE5\xF1\xF2\xE2\xF3\xE5\xF2 \xF1\xE5\xF0\xE2\xE5\xF0 ";
// "<time stamp> В конфигурационном файле для сервера:<server> не существует канал:<camera>"
constexpr std::string_view kCameraNotConfiguredServer =
    " \xC2 \xEA\xEE\xED\xF4\xE8\xE3\xF3\xF0\xE0\xF6\xE8\xEE\xED\xED\xEE\xEC \xF4\xE0\xE9\xEB\xE5 "
    "\xE4\xEB\xFF \xF1\xE5\xF0\xE2\xE5\xF0\xE0:";
constexpr std::string_view kCameraNotConfiguredCamera =
    " \xED\xE5 \xF1\xF3\xF9\xE5\xF1\xF2\xE2\xF3\xE5\xF2 \xEA\xE0\xED\xE0\xEB:";

constexpr int kNotConfigured = 207;

// Prints the line that names a missing parameter.
void ReportMissing(const char* name) { std::printf("'%s' parametr is not exist\n", name); }

// Prints the line that names a parameter that is present but no integer.
void ReportNotInteger(const char* name) { std::printf("'%s' parametr is not integer\n", name); }

// A required integer parameter, or nothing after its message was printed.
std::optional<int32_t> RequiredInteger(const CQueryStringParser& query, const char* name) {
  const char* text = query.GetValue(name);
  if (text == nullptr) {
    ReportMissing(name);
    return std::nullopt;
  }
  const std::optional<int32_t> value = ConvertInteger(text);
  if (!value) ReportNotInteger(name);
  return value;
}

// Login or password: Base64, then percent-decoded. Null when the parameter is absent.
const char* DecodedCredential(const CQueryStringParser& query, const char* name,
                              CBase64Codec& base64, CURLEncoder& url) {
  const char* encoded = query.GetValue(name);
  if (encoded == nullptr) {
    ReportMissing(name);
    return nullptr;
  }
  return url.Decode(base64.Decode(encoded));
}

enum class Lookup { kFound, kServerMissing, kCameraMissing };

// The server's section is the first whose name equals the server name byte for byte;
// the camera must be the value of one of its camera keys.
Lookup FindServerAndCamera(const platform::Profile& configuration, std::string_view serverName,
                           std::string_view senderName) {
  for (std::string_view section : configuration.SectionNames()) {
    if (section != serverName) continue;
    for (const platform::Profile::Key& key : configuration.Keys(section)) {
      if (platform::IsCameraKey(key.name) && key.value == senderName) return Lookup::kFound;
    }
    return Lookup::kCameraMissing;
  }
  return Lookup::kServerMissing;
}

}  // namespace

void HandleNavigationRequest(const char* queryString, const std::string& configurationPath,
                             CLogger& gatewayLog, const LogPaths& logPaths,
                             std::string_view requestTimeStamp) {
  CBase64Codec base64;
  CURLEncoder url;
  const CQueryStringParser query(queryString);

  const char* anonymousText = query.GetValue("is_anonymous_access");
  const bool anonymous = anonymousText != nullptr && std::strncmp(anonymousText, "true", 4) == 0;

  const char* serverName = query.GetValue("server_name");
  if (serverName == nullptr) return ReportMissing("server_name");
  const char* senderText = query.GetValue("sender_name");
  if (senderText == nullptr) return ReportMissing("sender_name");

  NavigationRequest request;
  request.server_name = serverName;
  request.sender_name = url.Decode(senderText);

  const platform::Profile configuration(
      platform::ReadWholeFile(configurationPath).value_or(std::string()));
  if (anonymous) {
    // The account of the server's section, found as the profile finds sections.
    request.login = configuration.GetString(serverName, "Login");
    request.password = configuration.GetString(serverName, "Password");
  } else {
    const char* login = DecodedCredential(query, "zorivex_l", base64, url);
    if (login == nullptr) return;
    const char* password = DecodedCredential(query, "zorivex_pswd", base64, url);
    if (password == nullptr) return;
    request.login = login;
    request.password = password;
  }

  const std::optional<int32_t> descriptor = RequiredInteger(query, "descriptor");
  if (!descriptor) return;
  const std::optional<int32_t> command = RequiredInteger(query, "command");
  if (!command) return;
  const char* navigationType = query.GetValue("nav_type");
  if (navigationType == nullptr) return ReportMissing("nav_type");
  request.descriptor = *descriptor;
  request.command = *command;

  switch (FindServerAndCamera(configuration, request.server_name, request.sender_name)) {
    case Lookup::kServerMissing:
      gatewayLog.Write(std::string(requestTimeStamp) + std::string(kServerNotConfigured) +
                       EscapeForLog(request.server_name));
      std::printf("%d\n", kNotConfigured);
      return;
    case Lookup::kCameraMissing:
      gatewayLog.Write(std::string(requestTimeStamp) + std::string(kCameraNotConfiguredServer) +
                       EscapeForLog(request.server_name) +
                       std::string(kCameraNotConfiguredCamera) +
                       EscapeForLog(request.sender_name));
      std::printf("%d\n", kNotConfigured);
      return;
    case Lookup::kFound:
      break;
  }

  CArchiveNavigator navigator(gatewayLog, logPaths, requestTimeStamp);
  if (!navigator.Init(request) || !navigator.OpenArchiveStream(anonymous)) return;

  // Prefix comparisons: a type that begins with a command's name selects it.
  const std::string_view type = navigationType;
  if (type.starts_with("change_direction")) {
    navigator.ChangeDirection();
  } else if (type.starts_with("change_datetime_position")) {
    const char* dateTime = query.GetValue("date_time_position");
    if (dateTime == nullptr) return ReportMissing("date_time_position");
    navigator.ChangeDatetimePosition(dateTime);
  }
}
