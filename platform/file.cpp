#include "platform/file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace platform {
namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }

  int get() const { return descriptor_; }
  bool valid() const { return descriptor_ >= 0; }
  // Closes now and tells whether the close (which may report a late write error) worked.
  bool Close() {
    if (descriptor_ < 0) return true;
    const bool closed = ::close(descriptor_) == 0;
    descriptor_ = -1;
    return closed;
  }

 private:
  int descriptor_;
};

bool WriteAll(int descriptor, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(descriptor, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a write to `path` really changes: the target of a symbolic link.
std::string ResolveLink(const std::string& path) {
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

// Creates a new, empty file named after `path` in its folder, with `mode` narrowed by
// the umask as for any new file, and stores its name in `temporaryPath`.
int CreateTemporaryBeside(const std::string& path, mode_t mode, std::string* temporaryPath) {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  static unsigned attempt = 0;
  for (int tries = 0; tries < 100; ++tries) {
    *temporaryPath = FolderOf(path) + "/." + name + "." + std::to_string(::getpid()) + "." +
                     std::to_string(attempt++);
    const int descriptor =
        ::open(temporaryPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) return std::nullopt;
  struct stat status;
  if (::fstat(file.get(), &status) != 0 || S_ISDIR(status.st_mode)) return std::nullopt;

  std::string content;
  if (status.st_size > 0) content.reserve(static_cast<size_t>(status.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (count == 0) break;
    content.append(buffer, static_cast<size_t>(count));
  }
  return content;
}

ReplaceResult ReplaceFile(const std::string& requestedPath, std::string_view content) {
  const std::string path = ResolveLink(requestedPath);

  struct stat old;
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists) {
    // A read-only file stays refused, although a rename could replace it.
    FileDescriptor probe(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (!probe.valid()) return ReplaceResult::kCannotOpen;
  }

  const std::string folder = FolderOf(path);
  std::string temporaryPath;
  FileDescriptor temporary(
      CreateTemporaryBeside(path, exists ? old.st_mode & 07777 : 0666, &temporaryPath));
  if (!temporary.valid()) {
    return exists ? ReplaceResult::kWriteFailed : ReplaceResult::kCannotOpen;
  }

  bool written = WriteAll(temporary.get(), content);
  if (written && exists) {
    // The umask may have narrowed the old permissions; give them back exactly.
    written = ::fchmod(temporary.get(), old.st_mode & 07777) == 0;
    if (::fchown(temporary.get(), old.st_uid, old.st_gid) != 0) {
      // Only root may give the file back to its owner; anyone else keeps it as theirs.
    }
  }
  written = written && ::fsync(temporary.get()) == 0;
  written = temporary.Close() && written;
  if (!written || ::rename(temporaryPath.c_str(), path.c_str()) != 0) {
    ::unlink(temporaryPath.c_str());
    return ReplaceResult::kWriteFailed;
  }

  // Make the rename itself durable; a failure here loses nothing that was readable.
  FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.valid()) ::fsync(directory.get());
  return ReplaceResult::kReplaced;
}

std::string CurrentDirectory() {
  // getcwd with no buffer allocates one as long as the path needs.
  const std::unique_ptr<char, decltype(&std::free)> directory(::getcwd(nullptr, 0), &std::free);
  return directory ? std::string(directory.get()) : std::string();
}

void WriteToStandardOutput(std::string_view content) {
  std::signal(SIGPIPE, SIG_IGN);
  WriteAll(STDOUT_FILENO, content);
}

}  // namespace platform
