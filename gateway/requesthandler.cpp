#include "gateway/requesthandler.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "gateway/archivenavigator.h"
#include "gateway/base64codec.h"
#include "gateway/navigationrequest.h"
#include "gateway/querystringparser.h"
#include "gateway/urlencoder.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/integertext.h"
#include "platform/streamini.h"
#include "platform/streaminireader.h"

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

// "<time stamp> Конфигурационный файл <path> ..." and why it was not read.
constexpr std::string_view kConfigurationFile =
    " \xCA\xEE\xED\xF4\xE8\xE3\xF3\xF0\xE0\xF6\xE8\xEE\xED\xED\xFB\xE9 \xF4\xE0\xE9\xEB ";
// " больше 67108864 байт и не прочитан"
constexpr std::string_view kConfigurationTooLarge =
    " \xE1\xEE\xEB\xFC\xF8\xE5 67108864 \xE1\xE0\xE9\xF2 \xE8 \xED\xE5 "
    "\xEF\xF0\xEE\xF7\xE8\xF2\xE0\xED";
// " не является обычным файлом и не прочитан"
constexpr std::string_view kConfigurationNotRegular =
    " \xED\xE5 \xFF\xE2\xEB\xFF\xE5\xF2\xF1\xFF \xEE\xE1\xFB\xF7\xED\xFB\xEC "
    "\xF4\xE0\xE9\xEB\xEE\xEC \xE8 \xED\xE5 \xEF\xF0\xEE\xF7\xE8\xF2\xE0\xED";
// " не прочитан: " and the reason it could not be opened.
constexpr std::string_view kConfigurationNotRead = " \xED\xE5 \xEF\xF0\xEE\xF7\xE8\xF2\xE0\xED: ";
// " не прочитан: ошибка чтения"
constexpr std::string_view kConfigurationReadFailed =
    " \xED\xE5 \xEF\xF0\xEE\xF7\xE8\xF2\xE0\xED: \xEE\xF8\xE8\xE1\xEA\xE0 "
    "\xF7\xF2\xE5\xED\xE8\xFF";
static_assert(platform::kStreamIniSizeLimit == 67108864, "the refusal's text names the limit");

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

// Why a file could not be opened, told as the other lines of the gateway log are: in
// Russian, Windows-1251. An error the table does not know is told in the system's own
// words, with its number.
std::string OpenFailureText(int error) {
  using platform::Utf16ToWindows1251;
  switch (error) {
    case EACCES:
    case EPERM:
      return Utf16ToWindows1251(u"нет прав доступа");
    case ELOOP:
      return Utf16ToWindows1251(u"слишком много символических ссылок в пути (петля ссылок)");
    case ENOTDIR:
      return Utf16ToWindows1251(u"часть пути не является папкой");
    case ENAMETOOLONG:
      return Utf16ToWindows1251(u"слишком длинное имя файла");
    case EIO:
      return Utf16ToWindows1251(u"ошибка ввода-вывода");
    case EMFILE:
    case ENFILE:
      return Utf16ToWindows1251(u"открыто слишком много файлов");
    case ENOMEM:
      return Utf16ToWindows1251(u"не хватает памяти");
    default:
      return std::string(std::strerror(error)) + Utf16ToWindows1251(u" (ошибка ") +
             std::to_string(error) + ")";
  }
}

// Reads the configuration file. Anything but a regular file of at most the size
// limit reads as no file at all; unless the file simply does not exist, the gateway
// log tells why it was not read.
platform::FileContent ReadConfiguration(const std::string& path, CLogger& gatewayLog) {
  platform::ReadResult read = platform::ReadRegularFile(path, platform::kStreamIniSizeLimit);
  std::string why;
  switch (read.status.failure()) {
    case platform::FileFailure::kNone:
      return std::move(read.content);
    case platform::FileFailure::kMissing:
      if (read.status.systemError() == ENOENT) return std::move(read.content);
      why = std::string(kConfigurationNotRead) + OpenFailureText(read.status.systemError());
      break;
    case platform::FileFailure::kNotRegular:
      why = kConfigurationNotRegular;
      break;
    case platform::FileFailure::kTooLarge:
      why = kConfigurationTooLarge;
      break;
    case platform::FileFailure::kReadFailed:
    case platform::FileFailure::kCannotWrite:
    case platform::FileFailure::kWriteFailed:
      why = kConfigurationReadFailed;
      break;
  }
  gatewayLog.WriteStamped(std::string(kConfigurationFile) + EscapeForLog(path) + why);
  return platform::FileContent();
}

enum class Lookup { kFound, kServerMissing, kCameraMissing };

// The server's section is the first whose name equals the server name byte for byte;
// the camera must be the value of one of its camera keys.
Lookup FindServerAndCamera(const platform::StreamIniReader& configuration,
                           std::string_view serverName, std::string_view senderName) {
  bool serverFound = false;
  configuration.ForEachSection([&](std::string_view section) {
    serverFound = section == serverName;
    return !serverFound;
  });
  if (!serverFound) return Lookup::kServerMissing;
  bool cameraFound = false;
  configuration.ForEachCameraOf(serverName, [&](std::string_view camera) {
    cameraFound = camera == senderName;
    return !cameraFound;
  });
  return cameraFound ? Lookup::kFound : Lookup::kCameraMissing;
}

}  // namespace

void HandleNavigationRequest(const char* queryString, const RequestSetting& setting,
                             CLogger& gatewayLog) {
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

  if (!anonymous) {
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

  // Read only now that every parameter is there; a missing file has no servers.
  const platform::FileContent text = ReadConfiguration(setting.configurationPath, gatewayLog);
  const platform::StreamIniReader configuration(text.text());
  if (anonymous) {
    // The account of the server's section, found as the profile finds sections.
    request.login = configuration.GetString(serverName, "Login");
    request.password = configuration.GetString(serverName, "Password");
  }

  switch (FindServerAndCamera(configuration, request.server_name, request.sender_name)) {
    case Lookup::kServerMissing:
      gatewayLog.WriteStamped(std::string(kServerNotConfigured) +
                              EscapeForLog(request.server_name));
      std::printf("%d\n", kNotConfigured);
      return;
    case Lookup::kCameraMissing:
      gatewayLog.WriteStamped(
          std::string(kCameraNotConfiguredServer) + EscapeForLog(request.server_name) +
          std::string(kCameraNotConfiguredCamera) + EscapeForLog(request.sender_name));
      std::printf("%d\n", kNotConfigured);
      return;
    case Lookup::kFound:
      break;
  }

  CArchiveNavigator navigator(gatewayLog, setting.logPaths, setting.limits);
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
