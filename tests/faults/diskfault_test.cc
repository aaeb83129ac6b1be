// A save onto a full disk or a read-only file system: the old stream.ini and
// the old page stay whole, the failure is reported, no temporary file is left
// behind, and senderlist still lists the old cameras. The disk is a small
// tmpfs that the test mounts, so it needs root.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "childprocess.h"
#include "files.h"
#include "savecases.h"
#include "support/temporaryfolder.h"
#include "webserver.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

// A tmpfs of 2 MiB mounted on a fresh folder, unmounted when it goes.
class SmallDisk {
 public:
  SmallDisk() {
    if (::mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, "size=2m") != 0) {
      error_ = std::strerror(errno);
    }
  }
  ~SmallDisk() {
    if (error_.empty()) ::umount2(folder_.path().c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // Empty when mounted; why not otherwise.
  const std::string& error() const { return error_; }
  const fs::path& path() const { return folder_.path(); }

 private:
  testsupport::TemporaryFolder folder_{"kit-disk-"};
  std::string error_;
};

// Takes every free byte of the disk in `folder`.
void FillDisk(const fs::path& folder) {
  std::ofstream filler(folder / "filler", std::ios::binary);
  const std::string block(4096, 'x');
  while (filler.write(block.data(), block.size())) {
  }
  // The last block may have fitted in part: write byte by byte to the end.
  filler.clear();
  while (filler.put('x') && filler.flush()) {
  }
}

void MakeReadOnly(const fs::path& folder) {
  ASSERT_EQ(::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
      << std::strerror(errno);
}

struct DiskFaultCase {
  const char* name;
  void (*breakDisk)(const fs::path& folder);
};

void PrintTo(const DiskFaultCase& faultCase, std::ostream* output) { *output << faultCase.name; }

class SaveOnBrokenDisk : public testing::TestWithParam<DiskFaultCase> {};

TEST_P(SaveOnBrokenDisk, KeepsTheOldFilesAndReportsTheFailure) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "mounting the small disk for this test needs root";
  }
  const SmallDisk disk;
  if (!disk.error().empty()) {
    GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.error();
  }
  const fs::path folder = disk.path();
  const std::string oldText = ConfigurationText(OldServers());
  const std::string page = (folder / "cameras.htm").string();
  e2e::WriteFile(folder / "ini" / "stream.ini", oldText);
  e2e::WriteFile(page, LargePage());
  ASSERT_EQ(WritePageApplets(page, OldApplets()), platform::Status());
  const std::string oldPage = e2e::ReadFile(page);
  GetParam().breakDisk(folder);
  if (HasFatalFailure()) return;
  const std::set<fs::path> filesBefore(fs::recursive_directory_iterator(folder), {});

  EXPECT_FALSE(SaveConfiguration(folder.string(), NewServers()).ok());
  EXPECT_FALSE(WritePageApplets(page, NewApplets()).ok());

  EXPECT_TRUE(e2e::ReadFile(folder / "ini" / "stream.ini") == oldText) << "stream.ini changed";
  EXPECT_TRUE(e2e::ReadFile(page) == oldPage) << "the page changed";
  const std::set<fs::path> filesAfter(fs::recursive_directory_iterator(folder), {});
  EXPECT_EQ(filesAfter, filesBefore) << "a temporary file was left behind";

  const e2e::ChildResult senderList = e2e::RunChild({.arguments = {SENDERLIST_PATH},
                                                     .environment = {"QUERY_STRING=server_name=x"},
                                                     .workingDirectory = folder});
  const size_t bodyStart = senderList.standardOutput.find("\n\n");
  ASSERT_NE(bodyStart, std::string::npos) << senderList.standardOutput;
  EXPECT_TRUE(senderList.standardOutput.substr(bodyStart + 2) == SenderListBody(OldServers()))
      << "senderlist does not list the old cameras";
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveOnBrokenDisk,
                         testing::Values(DiskFaultCase{"FullDisk", FillDisk},
                                         DiskFaultCase{"ReadOnlyFileSystem", MakeReadOnly}),
                         [](const testing::TestParamInfo<DiskFaultCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace faults
