// The gateway's logs where POSIX puts other things than files and folders in a log's
// place: symbolic links, FIFOs and sockets. None of them is a log.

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
