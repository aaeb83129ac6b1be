#pragma once

#include <cstdint>
#include <string>

namespace platform {

// What tells one version of a file from another without reading it: which file the path
// names (device and inode, so a file replaced by a rename counts as changed), its size and
// the times of its last write and last status change, to the nanosecond. Two equal stamps
// mean the file was not written in between, as far as the file system can tell.
struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modifiedNanoseconds = 0;
  std::int64_t changedNanoseconds = 0;

  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path`, a symbolic link followed; one that does not exist (or
// cannot be examined) has exists == false and nothing else set.
FileStamp StampOf(const std::string& path);

}  // namespace platform
