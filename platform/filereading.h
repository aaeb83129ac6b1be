#pragma once

// What the implementations of platform/file.h share, for them alone: reading an opened
// file whole into a FileContent, and the names of a replace's temporary copies.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file.h"

namespace platform {

// A friend of FileContent.
struct FileReading {
  // Reads an opened regular file of `size` bytes (as the system gave it just before)
  // through `readSome(buffer, count, &error)`, which returns the count of bytes read,
  // 0 at the end, or -1 with the errno value in `error`. A file larger than
  // `sizeLimit`, or one that grows past it while it is read, is refused.
  template <typename ReadSome>
  static ReadResult Read(std::uint64_t size, std::uint64_t sizeLimit, ReadSome readSome) {
    ReadResult result;
    const auto failed = [&result](FileFailure failure, int error) {
      result.content.Release();
      result.status = Status::Failed(failure, error);
      return std::move(result);
    };
    if (size > sizeLimit) return failed(FileFailure::kTooLarge, EFBIG);
    // One byte more than the size tells a file that grew meanwhile.
    FileContent& content = result.content;
    size_t capacity = static_cast<size_t>(size) + 1;
    if (!content.Reserve(capacity)) return failed(FileFailure::kReadFailed, ENOMEM);
    for (;;) {
      if (content.size_ == capacity) {
        if (content.size_ > sizeLimit) return failed(FileFailure::kTooLarge, EFBIG);
        FileContent larger;
        capacity = std::max<size_t>(capacity * 2, 65536);
        if (!larger.Reserve(capacity)) return failed(FileFailure::kReadFailed, ENOMEM);
        std::memcpy(larger.data_, content.data_, content.size_);
        larger.size_ = content.size_;
        content = std::move(larger);
      }
      int error = 0;
      const long long count =
          readSome(content.data_ + content.size_, capacity - content.size_, &error);
      if (count < 0) return failed(FileFailure::kReadFailed, error);
      if (count == 0) break;
      content.size_ += static_cast<size_t>(count);
    }
    if (content.size_ > sizeLimit) return failed(FileFailure::kTooLarge, EFBIG);
    result.status = Status();
    return result;
  }

  static ReadResult Refused(FileFailure failure, int error) {
    ReadResult result;
    result.status = Status::Failed(failure, error);
    return result;
  }
};

// The temporary copies of `name` made by a replace are named "." + name + "." +
// process + "." + number, in the file's folder.
std::string TemporaryCopyName(const std::string& name, std::uint64_t process, unsigned number);

// The process that made the temporary copy `entry` of `name`, or 0 when `entry` is no
// such copy.
std::uint64_t TemporaryCopyMaker(std::string_view entry, const std::string& name);

}  // namespace platform
