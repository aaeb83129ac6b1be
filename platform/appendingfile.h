#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A file that lines are appended to, opened only when a regular file stands at its
// path: a symbolic link, FIFO, socket, device or folder there leaves it closed, and
// opening never blocks. The descriptor is append-only, so every write lands at the
// end of the file whatever other processes append meanwhile.
class AppendingFile {
 public:
  explicit AppendingFile(const std::string& path);
  ~AppendingFile();
  AppendingFile(const AppendingFile&) = delete;
  AppendingFile& operator=(const AppendingFile&) = delete;

  bool IsOpen() const { return descriptor_ != -1; }
  // The file's size when it was opened; 0 when closed.
  std::uint64_t SizeAtOpening() const { return sizeAtOpening_; }

  // Empties the file.
  void Truncate();

  // Hands `bytes` to the kernel in one write, so that the appends of processes that
  // share the file never interleave inside one of them. Nothing happens when closed.
  void Append(std::string_view bytes);

 private:
  std::string path_;               // for emptying, where the system needs a second opening
  std::intptr_t descriptor_ = -1;  // a descriptor, or a Windows handle
  std::uint64_t sizeAtOpening_ = 0;
};

}  // namespace platform
