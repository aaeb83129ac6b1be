#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/appendingfile.h"

// seekgate's three diagnostic logs. None is ever created: each is written only
// while a regular file of its name exists, so an administrator switches a log on by
// creating an empty file; a link, FIFO, socket or folder in its place keeps it off.
// Each line leaves the process whole in one write on an append-only descriptor, so
// the lines of processes sharing a log never break each other. Lines end with CR LF
// on disk.

// The gateway log: why requests were refused. One per process, open from
// construction to destruction.
class CLogger {
 public:
  // A log file longer than this at start is emptied before the first line.
  static constexpr long kSizeLimit = 52428800;  // 50 MiB

  // Makes the request time stamp that heads some lines.
  using TimeStampSource = std::function<std::string()>;

  // Opens `path` for appending if it is a regular file (emptying it past the size
  // limit); otherwise every Write does nothing. `timeStamp` is asked at most once,
  // when the first stamped line is written, so that a request that logs nothing
  // never looks at the locale or the time zone.
  explicit CLogger(const std::string& path, TimeStampSource timeStamp = {});
  CLogger(const CLogger&) = delete;
  CLogger& operator=(const CLogger&) = delete;

  // Whether lines go anywhere.
  bool IsOn() const { return file_.IsOpen(); }

  // Writes `line` and a line end in one write.
  void Write(std::string_view line);

  // Writes the request time stamp, then `text` (which begins with its blank), as one
  // line.
  void WriteStamped(std::string_view text);

 private:
  platform::AppendingFile file_;
  TimeStampSource timeStampSource_;
  std::optional<std::string> timeStamp_;
};

// The paths of the three logs. With a log folder all three lie directly in it;
// without one (empty), each keeps its place relative to the current directory:
// log/lm_log.txt, command.log and video_net.log.
struct LogPaths {
  std::string gateway;  // lm_log.txt: why requests were refused
  std::string command;  // command.log: every line sent to the video server
  std::string network;  // video_net.log: the video server closing the connection
};
LogPaths LogPathsIn(std::string_view logFolder);

// Appends "<message> Time=<d/m/yyyy h:m:s:ms>" to the command log at `path` if it exists.
void WriteCommandLog(const std::string& path, std::string_view message);

// Appends "Mess=<message> Time:<Www Mmm dd hh:mm:ss yyyy>" to the network log at `path`
// if it exists.
void WriteNetworkLog(const std::string& path, std::string_view message);

// The command log's time text: day/month/year hour:minute:second:millisecond,
// plain numbers, for example 3/2/2009 9:5:8:7.
std::string CommandLogTime(const std::tm& localTime, int millisecond);

// The network log's time text, for example "Tue Feb 03 09:05:08 2009".
std::string NetworkLogTime(const std::tm& localTime);

// The request time stamp: the locale's date, then a blank and the locale's time
// unless the time is midnight exactly.
std::string RequestTimeStamp(const std::tm& localTime);

// `text` with every control character (C0, DEL, and the C1 bytes 0x80-0x9F) and the
// backslash written as \xNN, so that text taken from a request or a video server can
// neither start a line of its own in a log, nor pass for such an escape, nor steer the
// terminal that later shows the log, whether it reads the bytes as 8-bit or as UTF-8.
std::string EscapeForLog(std::string_view text);
