#include "platform/appendingfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/privileges.h"

namespace platform {

AppendingFile::AppendingFile(const std::string& path) : path_(path) {
  // A link is not followed, and a FIFO without a reader refuses at once (one with a
  // reader does not hold the open either); a log the program opened before giving its
  // group up is used through that opening.
  const int descriptor = OpenForUse(path, FileUse::kAppending);
  if (descriptor < 0) return;
  struct stat status;
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    return;
  }
  descriptor_ = descriptor;
  sizeAtOpening_ = static_cast<std::uint64_t>(status.st_size);
}

AppendingFile::~AppendingFile() {
  if (IsOpen()) ::close(static_cast<int>(descriptor_));
}

void AppendingFile::Truncate() {
  if (IsOpen() && ::ftruncate(static_cast<int>(descriptor_), 0) != 0) {
    // The lines then go after the old ones; nothing else could be done about it.
  }
}

void AppendingFile::Append(std::string_view bytes) {
  if (!IsOpen() || bytes.empty()) return;
  // A write interrupted before it wrote anything is tried again; one that wrote part
  // (a full disk) is not continued, for its rest would land after other lines.
  ssize_t written;
  do {
    written = ::write(static_cast<int>(descriptor_), bytes.data(), bytes.size());
  } while (written < 0 && errno == EINTR);
}

}  // namespace platform
