#include "gateway/logger.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "platform/clock.h"
#include "platform/file.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The file names of the three logs.
constexpr std::string_view kGatewayLogName = "lm_log.txt";
constexpr std::string_view kCommandLogName = "command.log";
constexpr std::string_view kNetworkLogName = "video_net.log";
// Where the gateway log lies when no log folder is named: "./log".
constexpr char kDefaultGatewayLogFolder[] = {'.', platform::kPathSeparator, 'l', 'o', 'g', '\0'};

std::tm LocalTimeNow(int* millisecond) {
  using std::chrono::system_clock;
  const system_clock::time_point now = system_clock::now();
  const std::time_t second = system_clock::to_time_t(now);
  if (millisecond != nullptr) {
    const auto sinceSecond = now - system_clock::from_time_t(second);
    *millisecond = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() % 1000);
  }
  return platform::LocalTime(second);
}

// Appends the line `makeLine` makes to a log that is on; the file is opened and closed
// around it. The line (with its time) is made only then: most requests keep these
// logs off, and should not pay for reading the time zone.
template <typename MakeLine>
void AppendToExistingLog(const std::string& path, MakeLine makeLine) {
  platform::AppendingFile file(path);
  if (file.IsOpen()) file.Append(makeLine());
}

}  // namespace

CLogger::CLogger(const std::string& path, TimeStampSource timeStamp)
    : file_(path), timeStampSource_(std::move(timeStamp)) {
  if (file_.SizeAtOpening() > static_cast<std::uint64_t>(kSizeLimit)) file_.Truncate();
}

void CLogger::Write(std::string_view line) {
  if (!IsOn()) return;
  std::string whole;
  whole.reserve(line.size() + kLineEnd.size());
  whole += line;
  whole += kLineEnd;
  file_.Append(whole);
}

LogPaths LogPathsIn(std::string_view logFolder) {
  auto inFolder = [](std::string_view folder, std::string_view name) {
    return folder.empty() ? std::string(name)
                          : std::string(folder) + platform::kPathSeparator + std::string(name);
  };
  const std::string_view gatewayFolder =
      logFolder.empty() ? std::string_view(kDefaultGatewayLogFolder) : logFolder;
  return LogPaths{inFolder(gatewayFolder, kGatewayLogName), inFolder(logFolder, kCommandLogName),
                  inFolder(logFolder, kNetworkLogName)};
}

void CLogger::WriteStamped(std::string_view text) {
  if (!IsOn()) return;
  if (!timeStamp_) timeStamp_ = timeStampSource_ ? timeStampSource_() : std::string();
  std::string line = *timeStamp_;
  line += text;
  Write(line);
}

std::string CommandLogTime(const std::tm& localTime, int millisecond) {
  char text[96];
  std::snprintf(text, sizeof text, "%i/%i/%i %i:%i:%i:%i", localTime.tm_mday, localTime.tm_mon + 1,
                localTime.tm_year + 1900, localTime.tm_hour, localTime.tm_min, localTime.tm_sec,
                millisecond);
  return text;
}

std::string NetworkLogTime(const std::tm& localTime) {
  static constexpr std::array<const char*, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed",
                                                           "Thu", "Fri", "Sat"};
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[96];
  std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %4d",
                kWeekdays[static_cast<size_t>(localTime.tm_wday) % 7],
                kMonths[static_cast<size_t>(localTime.tm_mon) % 12], localTime.tm_mday,
                localTime.tm_hour, localTime.tm_min, localTime.tm_sec, localTime.tm_year + 1900);
  return text;
}

std::string RequestTimeStamp(const std::tm& localTime) {
  char date[128] = "";
  std::strftime(date, sizeof date, "%x", &localTime);
  std::string stamp = date;
  if (localTime.tm_hour != 0 || localTime.tm_min != 0 || localTime.tm_sec != 0) {
    char time[128] = "";
    std::strftime(time, sizeof time, "%X", &localTime);
    stamp += ' ';
    stamp += time;
  }
  return stamp;
}

std::string EscapeForLog(std::string_view text) {
  std::string visible;
  visible.reserve(text.size());
  for (char character : text) {
    const unsigned char byte = static_cast<unsigned char>(character);
    // C1 bytes too, though Windows-1251 gives most of them a character: a terminal of
    // 8-bit controls takes 0x9B for the start of an escape sequence, and one of UTF-8
    // takes 0xC2 0x9B so; escaped, the byte can start neither.
    if (byte < 0x20 || (byte >= 0x7F && byte <= 0x9F) || byte == '\\') {
      static constexpr char kDigits[] = "0123456789ABCDEF";
      visible += "\\x";
      visible += kDigits[byte >> 4];
      visible += kDigits[byte & 15];
    } else {
      visible += character;
    }
  }
  return visible;
}

void WriteCommandLog(const std::string& path, std::string_view message) {
  AppendToExistingLog(path, [message] {
    int millisecond = 0;
    const std::tm now = LocalTimeNow(&millisecond);
    std::string line(message);
    line += " Time=";
    line += CommandLogTime(now, millisecond);
    line += kLineEnd;
    return line;
  });
}

void WriteNetworkLog(const std::string& path, std::string_view message) {
  AppendToExistingLog(path, [message] {
    const std::tm now = LocalTimeNow(nullptr);
    std::string line = "Mess=";
    line += message;
    line += " Time:";
    line += NetworkLogTime(now);
    line += kLineEnd;
    return line;
  });
}
