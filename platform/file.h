#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The whole content of the file at `path`, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

enum class ReplaceResult {
  kReplaced,
  kCannotOpen,   // the file (or, when absent, its folder) is not writable; nothing changed
  kWriteFailed,  // writing the new content failed; the old file is still whole
};

// Gives the file at `path` the new `content` so that a reader at any moment sees
// either the old file or the new one: the content goes to a temporary file in the
// same folder, is flushed to disk and renamed over the old file. A file that exists
// but cannot be opened for writing is refused, as an in-place write would be. The
// old file's permissions (and, where allowed, its owner) carry over; a symbolic
// link is followed, so the link stays and its target is replaced.
ReplaceResult ReplaceFile(const std::string& path, std::string_view content);

// The process's current directory; empty when it cannot be told.
std::string CurrentDirectory();

// Writes all of `content` to standard output. A reader that went away is no error
// the program could report, so it neither kills the process nor is retried.
void WriteToStandardOutput(std::string_view content);

}  // namespace platform
