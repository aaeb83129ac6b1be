#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The programs keep paths as 8-bit texts, in the system's code page on Windows (as the
// command line, the environment and the registry give them); the standard library's
// file system reads such a text as UTF-8 there. These convert between the two, so that
// a path listed by the library opens with the kit's own file functions and the other
// way round. Elsewhere both are the same bytes.
std::filesystem::path FileSystemPath(const std::string& path);
std::string PathText(const std::filesystem::path& path);

}  // namespace platform
