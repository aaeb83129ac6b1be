#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testsupport {

// Makes a fresh, empty folder under the system's temporary directory whose name
// starts with `prefix` and ends in six random letters or digits, open to its owner
// only. Throws std::runtime_error when it cannot.
inline std::filesystem::path MakeTemporaryDirectory(const std::string& prefix) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  const std::filesystem::path parent = std::filesystem::temp_directory_path();
  // A name another process took meanwhile is no failure: another name is tried.
  for (int tries = 0; tries < 100; ++tries) {
    std::string name = prefix;
    for (int letter = 0; letter < 6; ++letter) name += kLetters[pick(random)];
    const std::filesystem::path path = parent / name;
    std::error_code error;
    if (std::filesystem::create_directory(path, error)) {
      std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::replace, error);
      return path;
    }
    if (error)
      throw std::runtime_error("create_directory " + path.string() + ": " + error.message());
  }
  throw std::runtime_error("no free temporary folder name for " + (parent / prefix).string());
}

// A temporary folder that is removed, with everything in it, when the object goes;
// also after a test took its write permission away.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::string& prefix = "kit-test-")
      : path_(MakeTemporaryDirectory(prefix)) {}
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of `name` inside the folder, as text.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
