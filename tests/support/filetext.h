#pragma once

#include <optional>
#include <string>

#include "platform/file.h"

namespace testsupport {

// The whole content of the file at `path`, or nothing when it cannot be read.
inline std::optional<std::string> FileText(const std::string& path) {
  std::string content;
  if (!platform::ReadWholeFile(path, &content).ok()) return std::nullopt;
  return content;
}

}  // namespace testsupport
