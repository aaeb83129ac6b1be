/*
 * Helpers that move whole files between disk and strings. WriteFile replaces a file's bytes and
 * ReadFile returns them; FilesBelow uses ReadFile on each regular file under a folder;
 * InstallProgram copies an executable and sets mode 0755.
 */
#include "files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace e2e {

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream output(path, std::ios::binary | std::ios::trunc);
  output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  output.close();
  // The stream is checked only after close, so a failure while flushing buffered bytes also
  // throws, not just a failed open or write.
  if (!output) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream input(path, std::ios::binary);
  std::ostringstream content;
  content << input.rdbuf();
  return content.str();
}

std::filesystem::path InstallProgram(const std::filesystem::path& program,
                                     const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  const fs::path copy = folder / program.filename();
  fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
  fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  return copy;
}

std::map<std::string, std::string> FilesBelow(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      // Keys are relative to folder, so folder/a/b.txt is stored as "a/b.txt", and std::map keeps
      // them sorted.
      files[std::filesystem::relative(entry.path(), folder).string()] = ReadFile(entry.path());
    }
  }
  return files;
}

}  // namespace e2e
