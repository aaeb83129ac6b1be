// platform/file.h on every system: whole reads within a limit, replaces by a new file.
// What only POSIX systems have (FIFOs, devices, links, permissions, fork) is tested in
// file_posix_test.cc, what only Windows has in file_windows_test.cc.

#include "platform/file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "filetest.h"
#include "platform/filestamp.h"
#include "support/filetext.h"

namespace {

namespace fs = std::filesystem;
using filetest::FileTest;
using filetest::Replace;
using platform::FileFailure;

TEST_F(FileTest, ReadsWholeFilesAndTellsMissingOnes) {
  const std::string path = folder_ + "/data";
  std::string content(200000, 'x');
  content[0] = '\0';
  content.back() = '\r';
  Write(path, content);
  EXPECT_EQ(testsupport::FileText(path), content);
  Write(path, "");
  EXPECT_EQ(testsupport::FileText(path), "");
  EXPECT_EQ(testsupport::FileText(folder_ + "/absent"), std::nullopt);
  EXPECT_EQ(testsupport::FileText(folder_), std::nullopt);  // a folder is no file
}

// Only a regular file is read, up to a size limit.
TEST_F(FileTest, ReadsRegularFilesUpToALimit) {
  constexpr std::uint64_t kLimit = 1000;
  Write(folder_ + "/at_limit", std::string(kLimit, 'x'));
  Write(folder_ + "/past_limit", std::string(kLimit + 1, 'x'));
  Write(folder_ + "/empty", "");
  fs::create_directory(folder_ + "/folder");
  struct Case {
    const char* name;
    FileFailure failure;
    size_t size;
  } const cases[] = {
      {"at_limit", FileFailure::kNone, kLimit},  {"empty", FileFailure::kNone, 0},
      {"past_limit", FileFailure::kTooLarge, 0}, {"folder", FileFailure::kNotRegular, 0},
      {"absent", FileFailure::kMissing, 0},
  };
  for (const Case& test : cases) {
    const platform::ReadResult read = platform::ReadRegularFile(folder_ + "/" + test.name, kLimit);
    EXPECT_EQ(read.status.failure(), test.failure) << test.name;
    EXPECT_EQ(read.content.text().size(), test.size) << test.name;
  }
  // A file of a few megabytes comes back byte for byte.
  std::string large(3 << 20, '\0');
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 251);
  Write(folder_ + "/large", large);
  EXPECT_EQ(platform::ReadRegularFile(folder_ + "/large", 4 << 20).content.text(), large);
}

// A new file takes the old one's place whole; no copy stays behind.
TEST_F(FileTest, ReplacesContentByANewFile) {
  const std::string path = folder_ + "/stream.ini";
  Write(path, "old content that is longer than the new one");
  const platform::FileStamp before = platform::StampOf(path);
  ASSERT_TRUE(before.exists);

  ASSERT_EQ(Replace(path, "new"), FileFailure::kNone);
  EXPECT_EQ(testsupport::FileText(path), "new");
  EXPECT_NE(platform::StampOf(path).inode, before.inode);
  EXPECT_EQ(LeftoverCount("stream.ini"), 0);
}

TEST_F(FileTest, CreatesAMissingFile) {
  const std::string path = folder_ + "/new.ini";
  ASSERT_EQ(Replace(path, ""), FileFailure::kNone);
  EXPECT_EQ(testsupport::FileText(path), "");
  EXPECT_EQ(LeftoverCount("new.ini"), 0);
}

// Where no file can be written, nothing is created and what stands there stays.
TEST_F(FileTest, RefusesAMissingFolderAndAFolderInTheFilesPlace) {
  EXPECT_EQ(Replace(folder_ + "/absent/stream.ini", "x"), FileFailure::kCannotWrite);
  EXPECT_FALSE(fs::exists(folder_ + "/absent"));

  fs::create_directory(folder_ + "/stream.ini");
  EXPECT_EQ(Replace(folder_ + "/stream.ini", "x"), FileFailure::kCannotWrite);
  EXPECT_TRUE(fs::is_directory(folder_ + "/stream.ini"));
  EXPECT_EQ(LeftoverCount("stream.ini"), 0);
}

// A file's stamp stays while nobody writes it, and changes with a replace even when the
// new content has the same size, so the configurator sees another program's save.
TEST_F(FileTest, StampsTellWrittenFilesFromUntouchedOnes) {
  const std::string path = folder_ + "/page.htm";
  EXPECT_FALSE(platform::StampOf(path).exists);
  Write(path, "<p>320</p>");
  const platform::FileStamp loaded = platform::StampOf(path);
  EXPECT_TRUE(loaded.exists);
  EXPECT_EQ(platform::StampOf(path), loaded);
  ASSERT_TRUE(platform::ReplaceFile(path, "<p>400</p>").ok());
  EXPECT_NE(platform::StampOf(path), loaded);
  fs::remove(path);
  EXPECT_FALSE(platform::StampOf(path).exists);
}

}  // namespace
