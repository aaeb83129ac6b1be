#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace platform {

// The separator of the parts of the paths the programs make: "\\" on Windows, where
// the configuration and the logs have always been named so, "/" elsewhere.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The bytes of a file read whole, in memory of their own.
class FileContent {
 public:
  FileContent() = default;
  FileContent(FileContent&& other) noexcept;
  FileContent& operator=(FileContent&& other) noexcept;
  FileContent(const FileContent&) = delete;
  FileContent& operator=(const FileContent&) = delete;
  ~FileContent();

  std::string_view text() const { return {data_, size_}; }

 private:
  friend struct FileReading;
  // Room for `capacity` bytes, which the kernel hands over in as few pieces as it
  // can: a large file's bytes are copied into fresh memory, and every page of it
  // taken one fault at a time would cost more than the copy.
  bool Reserve(size_t capacity);
  void Release();

  char* data_ = nullptr;
  size_t size_ = 0;
  std::unique_ptr<char[]> heap_;  // the memory of a small content
  void* mapping_ = nullptr;       // or that of a large one
  size_t mappingSize_ = 0;
};

struct ReadResult {
  // Why not, when the file was not read: kMissing, kNotRegular (EISDIR for a folder),
  // kTooLarge (EFBIG) or kReadFailed.
  Status status = Status::Failed(FileFailure::kMissing, 0);
  FileContent content;  // the bytes, when read
};

// Reads the file at `path` whole when it is a regular file of at most `sizeLimit`
// bytes; a symbolic link counts as the file it points to. Nothing else is read, and
// nothing makes it wait: a FIFO is refused at once, and a file that grows past the
// limit while it is read is refused too.
ReadResult ReadRegularFile(const std::string& path, std::uint64_t sizeLimit);

// Reads the whole content of the regular file at `path` into `content`, which is left
// alone when the file cannot be read.
Status ReadWholeFile(const std::string& path, std::string* content);

// Gives the file at `path` the new `content` so that a reader at any moment sees
// either the old file or the new one: the content goes to a new file in the same
// folder, is flushed to disk and renamed over the old file. That file gets its
// temporary name (".<name>.<process>.<number>") only once it is whole, so a process
// killed while writing leaves nothing; one killed in the moment between naming and
// renaming leaves a copy that the next replace of the same file removes. A file that
// exists but cannot be opened for writing is refused, as an in-place write would be.
// The old file's permissions (and, where allowed, its owner) carry over, and no copy
// ever has more; a symbolic link is followed, so the link stays and its target is
// replaced.
// Fails with kCannotWrite when nothing could be written, kWriteFailed when writing the
// copy or renaming it failed.
Status ReplaceFile(const std::string& path, std::string_view content);

// The process's current directory; empty when it cannot be told.
std::string CurrentDirectory();

// Makes standard output take bytes as they are (no line-end translation, where the
// system has one: the CGI answers' header lines end in "\n" alone) and a reader that
// goes away harmless to the process. Call it before the first output.
void PrepareStandardOutput();

// Writes all of `content` to standard output. A reader that went away is no error
// the program could report, so it neither kills the process nor is retried.
void WriteToStandardOutput(std::string_view content);

}  // namespace platform
