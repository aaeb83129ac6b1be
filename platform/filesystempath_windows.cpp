#include "platform/filesystempath.h"

#include "platform/windowsapi.h"

namespace platform {

std::filesystem::path FileSystemPath(const std::string& path) { return WidePath(path); }

std::string PathText(const std::filesystem::path& path) { return NarrowPath(path.native()); }

}  // namespace platform
