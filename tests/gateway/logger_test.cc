// The gateway's logs on every system; what only POSIX systems can put in a log's
// place (links, FIFOs, sockets) is tested in logger_posix_test.cc.

#include "gateway/logger.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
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

  std::ofstream(path, std::ios::binary) << "old\r\n";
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
  std::ofstream(atLimit) << "";
  std::filesystem::resize_file(atLimit, CLogger::kSizeLimit);
  std::ofstream(pastLimit) << "";
  std::filesystem::resize_file(pastLimit, CLogger::kSizeLimit + 1);

  CLogger(atLimit).Write("appended");
  CLogger(pastLimit).Write("alone");
  EXPECT_EQ(std::filesystem::file_size(atLimit), CLogger::kSizeLimit + 10);
  EXPECT_EQ(Read(pastLimit), "alone\r\n");
}

TEST(LoggerTest, TrafficLogsAppendOneLineEachToExistingFiles) {
  testsupport::TemporaryFolder folder;
  const std::filesystem::path previous = std::filesystem::current_path();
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

struct EscapeCase {
  std::string text;
  std::string logged;
};

TEST(LoggerTest, ControlCharactersAndTheBackslashBecomeVisible) {
  static const EscapeCase kCases[] = {
      // Windows-1251 letters stay as they are ("Вход", "Ворота").
      {"plain \xC2\xF5\xEE\xE4 text", "plain \xC2\xF5\xEE\xE4 text"},
      {"\xC2\xEE\xF0\xEE\xF2\xE0", "\xC2\xEE\xF0\xEE\xF2\xE0"},
      {"a\r\nforged line", "a\\x0D\\x0Aforged line"},
      {std::string("\0\x1F\x7F", 3), "\\x00\\x1F\\x7F"},
      // A client that writes an escape itself cannot pass it for one of ours.
      {"fake\\x0Aline", "fake\\x5Cx0Aline"},
      // C1 raw (an 8-bit terminal's CSI), and as UTF-8 U+009B (a UTF-8 terminal's).
      {"c1\x9B"
       "2J",
       "c1\\x9B2J"},
      {"utf8\xC2\x9B"
       "2J",
       "utf8\xC2\\x9B2J"},
      {"\x80\x98\x9F\xA0", "\\x80\\x98\\x9F\xA0"},
  };
  for (const EscapeCase& escapeCase : kCases) {
    EXPECT_EQ(EscapeForLog(escapeCase.text), escapeCase.logged) << escapeCase.text;
  }
}

// A folder in a log's place is left as it is, and nothing waits on it.
TEST(LoggerTest, AFolderIsNoLog) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder / "lm_log.txt";
  std::filesystem::create_directory(path);

  CLogger logger(path);
  EXPECT_FALSE(logger.IsOn());
  logger.Write("nothing");
  WriteCommandLog(path, "nothing");
  WriteNetworkLog(path, "nothing");
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_TRUE(std::filesystem::is_empty(path));
}

}  // namespace
