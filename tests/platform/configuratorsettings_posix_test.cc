// The configurator's settings as the kit finds them on POSIX systems: why a settings
// file that is there cannot be read, and the walk over XDG_CONFIG_DIRS, which stops
// once every key is held.

#include "platform/configuratorsettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "support/configdirectories.h"
#include "support/temporaryfolder.h"

namespace {

namespace fs = std::filesystem;
using platform::ConfiguratorSettings;
using platform::ReadConfiguratorSettings;
using testsupport::ConfigDirectories;

constexpr std::string_view kBothFolders =
    "[General]\nhttp_video_path=/www\nhttp_video_ini_path=/ini\n";

void WriteFileText(const fs::path& path, std::string_view text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  ASSERT_TRUE(file.flush()) << path;
}

// What stands where a settings file is looked for.
enum class Standing {
  kRegularFile,  // a settings file naming both folders
  kNothing,
  kFifo,  // which no writer ever opens: a reader waiting for one would hang
  kFolder,
  kTooLarge,          // a settings file naming both folders, past the size read
  kLoopingLink,       // a symbolic link to itself
  kDevice,            // a link to /dev/null, which reads as empty
  kBothFoldersEmpty,  // a settings file holding both keys, naming no folder
  kWebRootOnly,       // a settings file naming http_video_path alone
};

const char* NameOf(Standing standing) {
  switch (standing) {
    case Standing::kRegularFile:
      return "regular file";
    case Standing::kNothing:
      return "nothing";
    case Standing::kFifo:
      return "FIFO";
    case Standing::kFolder:
      return "folder";
    case Standing::kTooLarge:
      return "too large";
    case Standing::kLoopingLink:
      return "looping link";
    case Standing::kDevice:
      return "link to /dev/null";
    case Standing::kBothFoldersEmpty:
      return "both keys empty";
    case Standing::kWebRootOnly:
      return "http_video_path alone";
  }
  return "?";
}

void Place(Standing standing, const fs::path& file) {
  switch (standing) {
    case Standing::kRegularFile:
      WriteFileText(file, kBothFolders);
      break;
    case Standing::kNothing:
      break;
    case Standing::kFifo:
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << std::strerror(errno);
      break;
    case Standing::kFolder:
      fs::create_directory(file);
      break;
    case Standing::kTooLarge: {
      WriteFileText(file, kBothFolders);
      // Sparse: the size counts, not the disk it takes.
      fs::resize_file(file, (16u << 20) + 1);
      break;
    }
    case Standing::kLoopingLink:
      fs::create_symlink(file, file);
      break;
    case Standing::kDevice:
      fs::create_symlink("/dev/null", file);
      break;
    case Standing::kBothFoldersEmpty:
      WriteFileText(file, "[General]\nhttp_video_path=\nhttp_video_ini_path=\n");
      break;
    case Standing::kWebRootOnly:
      WriteFileText(file, "[General]\nhttp_video_path=/www\n");
      break;
  }
}

const char* const kNoFolder = nullptr;

std::optional<std::string> Expected(const char* folder) {
  return folder == nullptr ? std::nullopt : std::optional<std::string>(folder);
}

// One settings file: what it holds, or why it cannot be read.
TEST(ConfiguratorSettingsPosixTest, NamesWhyASettingsFileCannotBeRead) {
  struct Case {
    Standing standing;
    const char* webRoot;
    const char* iniDirectory;
    std::string failure;  // after "<file> cannot be read: "; empty for none
  } const cases[] = {
      {Standing::kRegularFile, "/www", "/ini", ""},
      {Standing::kNothing, kNoFolder, kNoFolder, ""},
      {Standing::kBothFoldersEmpty, kNoFolder, kNoFolder, ""},
      {Standing::kFifo, kNoFolder, kNoFolder, "not a regular file"},
      {Standing::kFolder, kNoFolder, kNoFolder, "a folder, not a regular file"},
      {Standing::kTooLarge, kNoFolder, kNoFolder, "larger than 16 MiB"},
      {Standing::kLoopingLink, kNoFolder, kNoFolder, std::strerror(ELOOP)},
      {Standing::kDevice, kNoFolder, kNoFolder, "not a regular file"},
  };
  for (const Case& testCase : cases) {
    testsupport::TemporaryFolder folder("kit-settings-");
    const fs::path file = folder.path() / "Lumetra.conf";
    Place(testCase.standing, file);
    const ConfigDirectories directories(folder.path().string());
    const ConfiguratorSettings settings = ReadConfiguratorSettings();
    const char* shown = NameOf(testCase.standing);
    EXPECT_EQ(settings.webRoot, Expected(testCase.webRoot)) << shown;
    EXPECT_EQ(settings.iniDirectory, Expected(testCase.iniDirectory)) << shown;
    EXPECT_EQ(settings.failure, testCase.failure.empty()
                                    ? ""
                                    : file.string() + " cannot be read: " + testCase.failure)
        << shown;
    EXPECT_EQ(settings.source, file.string()) << shown;
  }
}

// Two settings files: the second counts only for a key the first does not hold, and is
// not read at all once the first holds both. A second file that cannot be read leaves
// the missing folder unknown rather than unset.
TEST(ConfiguratorSettingsPosixTest, ReadsLaterFilesOnlyWhileAKeyIsMissing) {
  struct Case {
    Standing first;
    Standing second;
    const char* webRoot;
    const char* iniDirectory;
    bool secondNamedInFailure;
  } const cases[] = {
      {Standing::kRegularFile, Standing::kFifo, "/www", "/ini", false},
      {Standing::kRegularFile, Standing::kLoopingLink, "/www", "/ini", false},
      {Standing::kRegularFile, Standing::kTooLarge, "/www", "/ini", false},
      {Standing::kBothFoldersEmpty, Standing::kFolder, kNoFolder, kNoFolder, false},
      {Standing::kNothing, Standing::kRegularFile, "/www", "/ini", false},
      {Standing::kWebRootOnly, Standing::kRegularFile, "/www", "/ini", false},
      {Standing::kWebRootOnly, Standing::kFifo, "/www", kNoFolder, true},
      {Standing::kNothing, Standing::kLoopingLink, kNoFolder, kNoFolder, true},
  };
  for (const Case& testCase : cases) {
    testsupport::TemporaryFolder folder("kit-settings-");
    fs::create_directory(folder.path() / "first");
    fs::create_directory(folder.path() / "second");
    const fs::path first = folder.path() / "first" / "Lumetra.conf";
    const fs::path second = folder.path() / "second" / "Lumetra.conf";
    Place(testCase.first, first);
    Place(testCase.second, second);
    const ConfigDirectories directories((folder.path() / "first").string() + ":" +
                                        (folder.path() / "second").string());
    const ConfiguratorSettings settings = ReadConfiguratorSettings();
    const std::string shown =
        std::string(NameOf(testCase.first)) + " then " + NameOf(testCase.second);
    EXPECT_EQ(settings.webRoot, Expected(testCase.webRoot)) << shown;
    EXPECT_EQ(settings.iniDirectory, Expected(testCase.iniDirectory)) << shown;
    EXPECT_EQ(settings.failure.starts_with(second.string() + " cannot be read: "),
              testCase.secondNamedInFailure)
        << shown << ": " << settings.failure;
    if (!testCase.secondNamedInFailure) {
      EXPECT_EQ(settings.failure, "") << shown;
    }
    EXPECT_EQ(settings.source, first.string()) << shown;
  }
}

}  // namespace
