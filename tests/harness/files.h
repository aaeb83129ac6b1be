// Files of a test or a benchmark, written and read whole.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace e2e {

// Writes bytes to a file, replacing it; creates the parent folders. Throws
// std::runtime_error when it cannot.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// The bytes of a file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// Every regular file below `folder` with its bytes, by its path relative to the folder.
std::map<std::string, std::string> FilesBelow(const std::filesystem::path& folder);

// Copies an executable file into `folder`, keeping its name, mode 0755; the copy's path.
std::filesystem::path InstallProgram(const std::filesystem::path& program,
                                     const std::filesystem::path& folder);

}  // namespace e2e
