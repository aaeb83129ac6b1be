#include "platform/streamini.h"

#include "platform/file.h"

namespace platform {

std::string StreamIniPath(std::string_view directory) {
  std::string path(directory);
  path += kPathSeparator;
  path += "ini";
  path += kPathSeparator;
  path += "stream.ini";
  return path;
}

bool IsCameraKey(std::string_view keyName) {
  return keyName.find("sender") != std::string_view::npos;
}

}  // namespace platform
