// platform/file.h where POSIX has more than every system: FIFOs and devices in a
// file's place, symbolic links, permissions, and the copies of killed processes.

#include "platform/file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "filetest.h"
#include "platform/filestamp.h"
#include "support/filetext.h"
#include "support/runasnobody.h"

namespace {

namespace fs = std::filesystem;
using filetest::FileTest;
using filetest::Replace;
using platform::FileFailure;

// A link counts as the file it points to. Nothing else in a file's place is read, and
// nothing makes the read wait.
TEST_F(FileTest, ReadsThroughLinksAndRefusesFifosAndDevices) {
  constexpr std::uint64_t kLimit = 1000;
  Write(folder_ + "/at_limit", std::string(kLimit, 'x'));
  fs::create_symlink(folder_ + "/at_limit", folder_ + "/link");
  fs::create_symlink("/dev/zero", folder_ + "/device");
  ASSERT_EQ(::mkfifo((folder_ + "/fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    FileFailure failure;
    size_t size;
  } const cases[] = {
      {"link", FileFailure::kNone, kLimit},
      {"device", FileFailure::kNotRegular, 0},
      {"fifo", FileFailure::kNotRegular, 0},
  };
  for (const Case& test : cases) {
    const platform::ReadResult read = platform::ReadRegularFile(folder_ + "/" + test.name, kLimit);
    EXPECT_EQ(read.status.failure(), test.failure) << test.name;
    EXPECT_EQ(read.content.text().size(), test.size) << test.name;
  }
  EXPECT_EQ(testsupport::FileText(folder_ + "/fifo"), std::nullopt);  // nor without a limit
}

TEST_F(FileTest, ReplacesContentAndKeepsPermissions) {
  const std::string path = folder_ + "/stream.ini";
  Write(path, "old content that is longer than the new one");
  ::chmod(path.c_str(), 0640);
  struct stat before;
  ASSERT_EQ(::stat(path.c_str(), &before), 0);

  ASSERT_EQ(Replace(path, "new"), FileFailure::kNone);
  EXPECT_EQ(testsupport::FileText(path), "new");
  struct stat status;
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_NE(status.st_ino, before.st_ino);  // a new file took the old one's place
  EXPECT_EQ(LeftoverCount("stream.ini"), 0);
}

// A copy whose process is gone is what a killed replace left behind: the next replace
// of the same file removes it. Copies of replaces still running, of other files, and
// names of other shapes stay.
TEST_F(FileTest, RemovesCopiesThatKilledReplacesLeftBehind) {
  const std::string path = folder_ + "/stream.ini";
  Write(path, "old");
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const std::string running = std::to_string(::getpid());
  const std::string leftover = ".stream.ini." + std::to_string(gone) + ".3";
  const std::vector<std::string> kept = {
      ".stream.ini." + running + ".0", ".other.ini." + std::to_string(gone) + ".0",
      ".stream.ini.x.0", ".stream.ini." + running, "stream.ini." + std::to_string(gone) + ".0"};
  Write(folder_ + "/" + leftover, "Password=secret");
  for (const std::string& name : kept) Write(folder_ + "/" + name, "");

  ASSERT_EQ(Replace(path, "new"), FileFailure::kNone);

  EXPECT_FALSE(fs::exists(folder_ + "/" + leftover));
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder_ + "/" + name)) << name;
  EXPECT_EQ(testsupport::FileText(path), "new");
}

TEST_F(FileTest, FollowsASymbolicLink) {
  fs::create_directory(folder_ + "/real");
  const std::string target = folder_ + "/real/stream.ini";
  const std::string link = folder_ + "/link.ini";
  Write(target, "old");
  fs::create_symlink(target, link);
  ASSERT_EQ(Replace(link, "new"), FileFailure::kNone);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(testsupport::FileText(target), "new");
}

// A file rewritten in place to the same size, its modification time then set back (as
// `touch -r`, `rsync -t` or an editor do), differs only in its status change time, which
// no program can set back: its stamp still tells it changed.
TEST_F(FileTest, StampTellsAWriteWhoseModificationTimeWasSetBack) {
  const std::string path = folder_ + "/stream.ini";
  Write(path, "Login=guest");
  const platform::FileStamp loaded = platform::StampOf(path);
  ASSERT_TRUE(loaded.exists);

  // The file system's clock may be coarse: a write in the same tick would get the same
  // change time. So another file is touched until its change time is past the loaded one.
  const std::string probe = folder_ + "/probe";
  for (;;) {
    Write(probe, "");
    struct stat status;
    ASSERT_EQ(::stat(probe.c_str(), &status), 0);
    if (status.st_ctim.tv_sec * 1'000'000'000LL + status.st_ctim.tv_nsec >
        loaded.changedNanoseconds) {
      break;
    }
  }

  Write(path, "Login=admin");
  const timespec modified[2] = {{0, UTIME_OMIT},
                                {static_cast<time_t>(loaded.modifiedNanoseconds / 1'000'000'000),
                                 static_cast<long>(loaded.modifiedNanoseconds % 1'000'000'000)}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), modified, 0), 0);
  const platform::FileStamp rewritten = platform::StampOf(path);
  ASSERT_EQ(rewritten.inode, loaded.inode);
  ASSERT_EQ(rewritten.size, loaded.size);
  ASSERT_EQ(rewritten.modifiedNanoseconds, loaded.modifiedNanoseconds);
  EXPECT_NE(rewritten, loaded);
}

TEST_F(FileTest, RefusesWhatCannotBeWrittenAndChangesNothing) {
  EXPECT_EQ(Replace(folder_ + "/absent/stream.ini", "x"), FileFailure::kCannotWrite);

  const std::string path = folder_ + "/stream.ini";
  const std::string folder = folder_;
  const int failedStep = testsupport::RunAsNobody(folder_, [&] {
    std::ofstream(path, std::ios::binary) << "old";
    // A read-only file is refused although its folder would allow a rename.
    ::chmod(path.c_str(), 0444);
    if (Replace(path, "new") != FileFailure::kCannotWrite) return 1;
    if (testsupport::FileText(path) != "old") return 2;
    // A writable file in a folder where no new file can be made: the old stays whole.
    ::chmod(path.c_str(), 0644);
    ::chmod(folder.c_str(), 0555);
    if (Replace(path, "new") != FileFailure::kWriteFailed) return 3;
    if (testsupport::FileText(path) != "old") return 4;
    if (Replace(folder + "/other.ini", "x") != FileFailure::kCannotWrite) return 5;
    return 0;
  });
  EXPECT_EQ(failedStep, 0) << "the step that failed (100 and up: the test could not set up)";
  EXPECT_EQ(LeftoverCount("stream.ini"), 0);
}

}  // namespace
