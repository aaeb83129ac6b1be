// What the tests of platform/file.h share, on every system: a fresh folder per test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "support/temporaryfolder.h"

namespace filetest {

// What became of replacing the file at `path` with `content`.
inline platform::FileFailure Replace(const std::string& path, std::string_view content) {
  return platform::ReplaceFile(path, content).failure();
}

class FileTest : public ::testing::Test {
 protected:
  static void Write(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }
  // Names in the folder other than `keep`: a failed or finished replace leaves none.
  int LeftoverCount(const std::string& keep) const {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      if (entry.path().filename() != keep) ++count;
    }
    return count;
  }

  testsupport::TemporaryFolder temporary_{"file_test."};
  const std::string folder_ = temporary_.path().string();
};

}  // namespace filetest
