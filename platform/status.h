#pragma once

#include <cerrno>

namespace platform {

// What went wrong with a file, when something did.
enum class FileFailure {
  kNone,
  kMissing,      // nothing there, or it cannot be opened for reading
  kNotRegular,   // a FIFO, socket, device or folder stands there: not read
  kTooLarge,     // larger than the limit: not read
  kReadFailed,   // reading failed part way
  kCannotWrite,  // the file (or, when absent, its folder) is not writable; nothing changed
  kWriteFailed,  // writing the new content failed; the old file is still whole
};

// The outcome of reading, replacing or saving a file: success, or the kind of failure
// with the system's reason (an errno value, 0 when the system gave none). The one shape
// that file reads, replaces and saves return, from the platform up to the windows.
class Status {
 public:
  Status() = default;  // success
  static Status Failed(FileFailure failure, int systemError) {
    return Status(failure, systemError);
  }

  bool ok() const { return failure_ == FileFailure::kNone; }
  FileFailure failure() const { return failure_; }
  int systemError() const { return systemError_; }
  // Whether the file was not read (as opposed to not written).
  bool failedReading() const {
    return failure_ != FileFailure::kNone && failure_ != FileFailure::kCannotWrite &&
           failure_ != FileFailure::kWriteFailed;
  }

  // Whether it failed because the system had no memory to spare (ENOMEM): a fault of
  // the moment, not of the file.
  bool outOfMemory() const { return systemError_ == ENOMEM; }

  bool operator==(const Status&) const = default;

 private:
  Status(FileFailure failure, int systemError) : failure_(failure), systemError_(systemError) {}

  FileFailure failure_ = FileFailure::kNone;
  int systemError_ = 0;
};

}  // namespace platform
