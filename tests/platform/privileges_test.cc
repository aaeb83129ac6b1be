#include "platform/privileges.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "platform/appendingfile.h"
#include "platform/file.h"
#include "support/filetext.h"
#include "support/runasnobody.h"
#include "support/temporaryfolder.h"

namespace {

using platform::FileFailure;
using platform::FileUse;

constexpr std::uint64_t kNoLimit = 1 << 20;

void Write(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

class PrivilegesTest : public ::testing::Test {
 protected:
  testsupport::TemporaryFolder temporary_{"privileges_test."};
  const std::string folder_ = temporary_.path().string();
};

// What a set-group-ID program relies on: files opened while it had the group are read
// and appended to after it lost access to them, which an opening anew would not be.
TEST_F(PrivilegesTest, HeldOpeningsServeAfterAccessIsGone) {
  const std::string configuration = folder_ + "/stream.ini";
  const std::string log = folder_ + "/lm_log.txt";
  const std::string unheld = folder_ + "/command.log";
  // Steps numbered so that the child's status names the one that failed. Root reads
  // and writes through any mode, so the files belong to nobody and nobody runs them.
  const int failedStep = testsupport::RunAsNobody(folder_, [&] {
    Write(configuration, "[server]\r\n");
    Write(log, "");
    Write(unheld, "");
    if (::chmod(configuration.c_str(), 0600) != 0 || ::chmod(log.c_str(), 0600) != 0) return 104;
    platform::HoldOpen(configuration, FileUse::kReading);
    platform::HoldOpen(log, FileUse::kAppending);
    if (::chmod(configuration.c_str(), 0) != 0 || ::chmod(log.c_str(), 0) != 0 ||
        ::chmod(unheld.c_str(), 0) != 0) {
      return 105;
    }
    // Read whole, also a second time.
    for (int time = 0; time < 2; ++time) {
      const platform::ReadResult read = platform::ReadRegularFile(configuration, kNoLimit);
      if (!read.status.ok() || read.content.text() != "[server]\r\n") return 1 + time;
    }
    {
      platform::AppendingFile file(log);
      if (!file.IsOpen()) return 3;
      file.Append("line\r\n");
    }
    // A file that was not held is opened anew, and refused.
    if (platform::AppendingFile(unheld).IsOpen()) return 4;
    if (platform::ReadRegularFile(unheld, kNoLimit).status.ok()) return 5;
    if (::chmod(log.c_str(), 0600) != 0) return 106;
    if (testsupport::FileText(log) != "line\r\n") return 6;
    return 0;
  });
  EXPECT_EQ(failedStep, 0);
}

// A file that could not be opened while held stays unopened: creating it afterwards, with
// the group given up, must not switch a log on or let anyone else's file be read.
TEST_F(PrivilegesTest, HeldFailureStaysAFailure) {
  const std::string configuration = folder_ + "/stream.ini";
  const std::string log = folder_ + "/video_net.log";
  platform::HoldOpen(configuration, FileUse::kReading);
  platform::HoldOpen(log, FileUse::kAppending);
  Write(configuration, "[server]\r\n");
  Write(log, "");

  const platform::ReadResult read = platform::ReadRegularFile(configuration, kNoLimit);
  EXPECT_EQ(read.status, platform::Status::Failed(FileFailure::kMissing, ENOENT));
  EXPECT_FALSE(platform::AppendingFile(log).IsOpen());
}

// An opening is held for one use: the file read is not appended to through it, nor the
// other way round.
TEST_F(PrivilegesTest, EachUseHasItsOwnOpening) {
  const std::string path = folder_ + "/file";
  platform::HoldOpen(path, FileUse::kAppending);  // missing now
  Write(path, "text");
  EXPECT_EQ(testsupport::FileText(path), "text");

  const std::string other = folder_ + "/other";
  platform::HoldOpen(other, FileUse::kReading);  // missing now
  Write(other, "");
  EXPECT_TRUE(platform::AppendingFile(other).IsOpen());
}

// Held or not, what is no regular file is neither read nor appended to.
TEST_F(PrivilegesTest, HeldOpeningsRefuseWhatIsNoRegularFile) {
  const std::string regular = folder_ + "/regular";
  Write(regular, "text");
  const std::string link = folder_ + "/link";
  ASSERT_EQ(::symlink(regular.c_str(), link.c_str()), 0);
  const std::string fifo = folder_ + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string directory = folder_ + "/directory";
  ASSERT_EQ(::mkdir(directory.c_str(), 0700), 0);

  struct Case {
    std::string path;
    FileFailure reading;  // how reading it fails
  };
  const Case cases[] = {
      {link, FileFailure::kNone},  // a link is read as the file it names, never appended to
      {fifo, FileFailure::kNotRegular},
      {directory, FileFailure::kNotRegular},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.path);
    platform::HoldOpen(test.path, FileUse::kReading);
    platform::HoldOpen(test.path, FileUse::kAppending);
    EXPECT_EQ(platform::ReadRegularFile(test.path, kNoLimit).status.failure(), test.reading);
    EXPECT_FALSE(platform::AppendingFile(test.path).IsOpen());
  }
}

TEST_F(PrivilegesTest, HoldingAgainReplacesTheOpening) {
  const std::string path = folder_ + "/stream.ini";
  platform::HoldOpen(path, FileUse::kReading);  // missing now
  Write(path, "new");
  platform::HoldOpen(path, FileUse::kReading);
  ::unlink(path.c_str());
  EXPECT_EQ(testsupport::FileText(path), "new");
}

// A test runs with no rights beyond its caller's: nothing is lent, so the environment
// counts and giving the group up keeps the real one.
TEST(PrivilegesUnprivilegedTest, EnvironmentCountsAndTheRealGroupStays) {
  ASSERT_FALSE(platform::RunsPrivileged());
  ::setenv("PRIVILEGES_TEST_FOLDER", "/srv/site", 1);
  EXPECT_EQ(platform::EnvironmentUnlessPrivileged("PRIVILEGES_TEST_FOLDER"), "/srv/site");
  ::unsetenv("PRIVILEGES_TEST_FOLDER");
  EXPECT_EQ(platform::EnvironmentUnlessPrivileged("PRIVILEGES_TEST_FOLDER"), "");

  const gid_t real = ::getgid();
  ASSERT_TRUE(platform::GiveUpLentGroup());
  gid_t nowReal = 0;
  gid_t nowEffective = 0;
  gid_t nowSaved = 0;
  ASSERT_EQ(::getresgid(&nowReal, &nowEffective, &nowSaved), 0);
  EXPECT_EQ(nowReal, real);
  EXPECT_EQ(nowEffective, real);
  EXPECT_EQ(nowSaved, real);
}

// A process whose effective and saved groups differ from its real one, as a
// set-group-ID start leaves them, keeps none of them. Only root can set such groups
// up without a set-group-ID file, so the case runs as root only.
TEST(PrivilegesLentGroupTest, IsGoneForGood) {
  if (::geteuid() != 0) GTEST_SKIP() << "setting up a lent group needs root";
  constexpr gid_t kNogroup = 65534;
  constexpr gid_t kLent = 65533;
  const int failedStep = [&] {
    const pid_t child = ::fork();
    if (child == 0) {
      if (::setresgid(kNogroup, kLent, kLent) != 0 || ::setresuid(65534, 65534, 65534) != 0) {
        ::_exit(100);
      }
      if (!platform::GiveUpLentGroup()) ::_exit(1);
      if (::getegid() != kNogroup) ::_exit(2);
      if (::setegid(kLent) == 0) ::_exit(3);  // no way back
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
  }();
  EXPECT_EQ(failedStep, 0);
}

}  // namespace
