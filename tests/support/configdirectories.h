#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace testsupport {

// XDG_CONFIG_DIRS set to `value` for the life of the object, restored after: where the
// configurator's settings are looked for. POSIX only.
class ConfigDirectories {
 public:
  explicit ConfigDirectories(const std::string& value) {
    if (const char* old = std::getenv("XDG_CONFIG_DIRS")) old_ = old;
    ::setenv("XDG_CONFIG_DIRS", value.c_str(), 1);
  }
  ~ConfigDirectories() {
    if (old_) {
      ::setenv("XDG_CONFIG_DIRS", old_->c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_DIRS");
    }
  }
  ConfigDirectories(const ConfigDirectories&) = delete;
  ConfigDirectories& operator=(const ConfigDirectories&) = delete;

 private:
  std::optional<std::string> old_;
};

}  // namespace testsupport
