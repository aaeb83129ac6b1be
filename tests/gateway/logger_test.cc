#include "gateway/logger.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/filetext.h"
#include "support/temporaryfolder.h"

namespace {

std::string Read(const std::string& path) {
  return testsupport::FileText(path).value_or("(absent)");
}

std::tm MakeTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm time{};
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_sec = second;
  std::mktime(&time);  // fills in the weekday
  return time;
}

TEST(LoggerTest, WritesOnlyToAFileThatExists) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder / "lm_log.txt";
  {
    CLogger logger(path);
    logger.Write("nothing");
  }
  EXPECT_EQ(Read(path), "(absent)");

  std::ofstream(path) << "old\r\n";
  {
    CLogger logger(path);
    logger.Write("first");
    logger.Write("");
  }
  EXPECT_EQ(Read(path), "old\r\nfirst\r\n\r\n");
}

// The time stamp is made once, on the first stamped line; a log that is off never
// asks for it, so a request that logs nothing costs no locale or time zone.
TEST(LoggerTest, MakesTheTimeStampOnlyWhenALineNeedsIt) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder / "lm_log.txt";
  int stamps = 0;
  auto stamp = [&stamps] {
    ++stamps;
    return std::string("stamp");
  };
  CLogger(path, stamp).WriteStamped(" off");
  EXPECT_EQ(stamps, 0);

  std::ofstream(path) << "";
  {
    CLogger logger(path, stamp);
    logger.Write("plain");
    EXPECT_EQ(stamps, 0);
    logger.WriteStamped(" first");
    logger.WriteStamped(" second");
  }
  EXPECT_EQ(stamps, 1);
  EXPECT_EQ(Read(path), "plain\r\nstamp first\r\nstamp second\r\n");
}

TEST(LoggerTest, EmptiesALogPastFiftyMebibytesAtStart) {
  testsupport::TemporaryFolder folder;
  const std::string atLimit = folder / "at_limit.txt";
  const std::string pastLimit = folder / "past_limit.txt";
  // Sparse files: the size counts, not the blocks on disk.
  ASSERT_EQ(::truncate((std::ofstream(atLimit), atLimit.c_str()), CLogger::kSizeLimit), 0);
  ASSERT_EQ(::truncate((std::ofstream(pastLimit), pastLimit.c_str()), CLogger::kSizeLimit + 1), 0);

  CLogger(atLimit).Write("appended");
  CLogger(pastLimit).Write("alone");
  EXPECT_EQ(std::filesystem::file_size(atLimit), CLogger::kSizeLimit + 10);
  EXPECT_EQ(Read(pastLimit), "alone\r\n");
}

TEST(LoggerTest, TrafficLogsAppendOneLineEachToExistingFiles) {
  testsupport::TemporaryFolder folder;
  const std::string previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());

  WriteCommandLog("command.log", "send: nothing");
  WriteNetworkLog("video_net.log", "nothing");
  EXPECT_FALSE(std::filesystem::exists("command.log"));
  EXPECT_FALSE(std::filesystem::exists("video_net.log"));

  std::ofstream("command.log") << "";
  std::ofstream("video_net.log") << "";
  WriteCommandLog("command.log", "send: cam");
  WriteNetworkLog("video_net.log", "closed");
  const std::string command = Read("command.log");
  const std::string network = Read("video_net.log");
  std::filesystem::current_path(previous);

  EXPECT_TRUE(command.starts_with("send: cam Time=")) << command;
  EXPECT_TRUE(command.ends_with("\r\n")) << command;
  EXPECT_EQ(command.find('\r'), command.size() - 2) << command;
  EXPECT_TRUE(network.starts_with("Mess=closed Time:")) << network;
  EXPECT_TRUE(network.ends_with("\r\n")) << network;
  EXPECT_EQ(network.find('\r'), network.size() - 2) << network;
}

TEST(LoggerTest, FormatsTimes) {
  EXPECT_EQ(CommandLogTime(MakeTime(2009, 2, 3, 9, 5, 8), 7), "3/2/2009 9:5:8:7");
  EXPECT_EQ(CommandLogTime(MakeTime(2026, 12, 31, 23, 59, 59), 999), "31/12/2026 23:59:59:999");
  EXPECT_EQ(NetworkLogTime(MakeTime(2009, 2, 3, 9, 5, 8)), "Tue Feb 03 09:05:08 2009");
  EXPECT_EQ(NetworkLogTime(MakeTime(2026, 12, 12, 23, 0, 0)), "Sat Dec 12 23:00:00 2026");
  // In the C locale: the date, and the time unless it is midnight exactly.
  EXPECT_EQ(RequestTimeStamp(MakeTime(2009, 2, 3, 9, 5, 8)), "02/03/09 09:05:08");
  EXPECT_EQ(RequestTimeStamp(MakeTime(2009, 2, 3, 0, 0, 0)), "02/03/09");
  EXPECT_EQ(RequestTimeStamp(MakeTime(2009, 2, 3, 0, 0, 1)), "02/03/09 00:00:01");
}

TEST(LoggerTest, ControlCharactersAndTheBackslashBecomeVisible) {
  EXPECT_EQ(EscapeForLog("plain \xC2\xF5\xEE\xE4 text"), "plain \xC2\xF5\xEE\xE4 text");
  EXPECT_EQ(EscapeForLog("a\r\nforged line"), "a\\x0D\\x0Aforged line");
  EXPECT_EQ(EscapeForLog(std::string("\0\x1F\x7F", 3)), "\\x00\\x1F\\x7F");
  // A client that writes an escape itself cannot pass it for one of ours.
  EXPECT_EQ(EscapeForLog("fake\\x0Aline"), "fake\\x5Cx0Aline");
}

// Only a regular file switches a log on. Whatever else stands in its place is left
// as it is, and nothing waits on it.
TEST(LoggerTest, OnlyARegularFileIsALog) {
  struct PlaceCase {
    const char* what;
    std::function<void(const std::string& path, const std::string& target)> make;
  };
  const PlaceCase cases[] = {
      {"a link to a regular file",
       [](const std::string& path, const std::string& target) {
         std::ofstream(target) << "";
         std::filesystem::create_symlink(target, path);
       }},
      {"a dangling link",
       [](const std::string& path, const std::string& target) {
         std::filesystem::create_symlink(target, path);
       }},
      {"a FIFO without a reader",
       [](const std::string& path, const std::string&) {
         ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
       }},
      {"a folder", [](const std::string& path,
                      const std::string&) { std::filesystem::create_directory(path); }},
      {"a socket",
       [](const std::string& path, const std::string&) {
         const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
         ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         ::close(listener);
       }},
  };
  for (const PlaceCase& placeCase : cases) {
    SCOPED_TRACE(placeCase.what);
    testsupport::TemporaryFolder folder;
    const std::string path = folder / "lm_log.txt";
    const std::string target = folder / "target.txt";
    placeCase.make(path, target);

    CLogger logger(path);
    EXPECT_FALSE(logger.IsOn());
    logger.Write("nothing");
    WriteCommandLog(path, "nothing");
    WriteNetworkLog(path, "nothing");
    EXPECT_EQ(Read(target), std::filesystem::exists(target) ? "" : "(absent)");
  }
}

// The size rule applies to the log itself, never to what a link points at.
TEST(LoggerTest, ALinkedOversizedFileIsNeitherEmptiedNorWritten) {
  testsupport::TemporaryFolder folder;
  const std::string target = folder / "elsewhere.txt";
  const std::string path = folder / "lm_log.txt";
  ASSERT_EQ(::truncate((std::ofstream(target), target.c_str()), CLogger::kSizeLimit + 1), 0);
  std::filesystem::create_symlink(target, path);

  CLogger(path).Write("line");

  EXPECT_EQ(std::filesystem::file_size(target), CLogger::kSizeLimit + 1);
}

// A FIFO that someone reads is no log either: nothing is written into it.
TEST(LoggerTest, AFifoWithAReaderIsNoLog) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder / "video_net.log";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);

  WriteNetworkLog(path, "closed");
  CLogger(path).Write("line");

  char buffer[16];
  EXPECT_EQ(::read(reader, buffer, sizeof buffer), 0);  // no writer left, nothing written
  ::close(reader);
}

}  // namespace
