#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "platform/filereading.h"
#include "platform/privileges.h"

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

// Removes the temporary copies of `name` in `folder` that a replace killed half-way
// left behind: those whose process is gone. A copy of a replace still running, in
// this process or another, stays.
void RemoveLeftoverCopies(const std::string& folder, const std::string& name) {
  struct CloseDirectory {
    void operator()(DIR* directory) const { ::closedir(directory); }
  };
  const std::unique_ptr<DIR, CloseDirectory> directory(::opendir(folder.c_str()));
  if (!directory) return;
  while (const dirent* entry = ::readdir(directory.get())) {
    const pid_t maker = static_cast<pid_t>(TemporaryCopyMaker(entry->d_name, name));
    if (maker <= 0 || ::kill(maker, 0) == 0 || errno != ESRCH) continue;
    ::unlinkat(::dirfd(directory.get()), entry->d_name, 0);
  }
}

// A new temporary name for a copy of `name` in `folder`.
std::string NewTemporaryPath(const std::string& folder, const std::string& name) {
  static unsigned copies = 0;
  return folder + "/" + TemporaryCopyName(name, static_cast<std::uint64_t>(::getpid()), copies++);
}

// Writes `content` into a new file in `folder`, with `mode` narrowed by the umask as
// for any new file and then, when `old` is given, the old file's permissions and
// owner exactly, and flushes it to disk. The file gets a name only once it is whole:
// a process killed before that leaves nothing behind. Where the file system cannot
// make a file without a name, it is written under its temporary name. Returns the
// name, or nothing; `created` tells whether a file could be made at all.
std::optional<std::string> WriteCompleteCopy(const std::string& folder, const std::string& name,
                                             mode_t mode, const struct stat* old,
                                             std::string_view content, bool* created) {
  auto finish = [&](int descriptor) {
    bool written = WriteAll(descriptor, content);
    if (written && old != nullptr) {
      // The umask may have narrowed the old permissions; give them back exactly.
      written = ::fchmod(descriptor, old->st_mode & 07777) == 0;
      if (::fchown(descriptor, old->st_uid, old->st_gid) != 0) {
        // Only root may give the file back to its owner; anyone else keeps it as theirs.
      }
    }
    return written && ::fsync(descriptor) == 0;
  };

  FileDescriptor unnamed(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
  if (unnamed.valid()) {
    *created = true;
    if (!finish(unnamed.get())) return std::nullopt;
    const std::string self = "/proc/self/fd/" + std::to_string(unnamed.get());
    for (int tries = 0; tries < 100; ++tries) {
      std::string path = NewTemporaryPath(folder, name);
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return unnamed.Close() ? std::optional(path) : std::nullopt;
      }
      if (errno != EEXIST) break;
    }
    // No name can be given to it here (no /proc): write it once more, named.
  }

  for (int tries = 0; tries < 100; ++tries) {
    std::string path = NewTemporaryPath(folder, name);
    FileDescriptor named(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (!named.valid()) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    *created = true;
    if (finish(named.get()) && named.Close()) return path;
    ::unlink(path.c_str());
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

void FileContent::Release() {
  if (mapping_ != nullptr) ::munmap(mapping_, mappingSize_);
  heap_.reset();
  data_ = nullptr;
  size_ = 0;
  mapping_ = nullptr;
  mappingSize_ = 0;
}

bool FileContent::Reserve(size_t capacity) {
  Release();
  // A small content takes ordinary memory. A large one goes into memory of its own,
  // aligned for huge pages: where the system lends them, a few faults cover
  // megabytes, where page by page each 4 KiB would cost one.
  constexpr size_t kHugePage = 2 << 20;
  if (capacity < kHugePage / 2) {
    heap_.reset(new (std::nothrow) char[capacity]);
    data_ = heap_.get();
    return data_ != nullptr;
  }
  const size_t length = (capacity + kHugePage - 1) / kHugePage * kHugePage;
  const size_t mapped = length + kHugePage;
  void* mapping =
      ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return false;
  // Keep the aligned part only.
  char* start = static_cast<char*>(mapping);
  const uintptr_t address = reinterpret_cast<uintptr_t>(start);
  char* aligned = start + ((kHugePage - address % kHugePage) % kHugePage);
  if (aligned > start) ::munmap(start, static_cast<size_t>(aligned - start));
  const size_t tail = static_cast<size_t>(start + mapped - (aligned + length));
  if (tail > 0) ::munmap(aligned + length, tail);
  ::madvise(aligned, length, MADV_HUGEPAGE);
  mapping_ = aligned;
  mappingSize_ = length;
  data_ = aligned;
  return true;
}

ReadResult ReadRegularFile(const std::string& path, std::uint64_t sizeLimit) {
  // Opened without waiting for a FIFO's writer, or through the opening held from
  // before the program gave its group up.
  FileDescriptor file(OpenForUse(path, FileUse::kReading));
  if (!file.valid()) {
    ReadResult missing;
    missing.status = Status::Failed(FileFailure::kMissing, errno);
    return missing;
  }
  struct stat status;
  if (::fstat(file.get(), &status) != 0) return FileReading::Refused(FileFailure::kMissing, errno);
  if (!S_ISREG(status.st_mode)) {
    return FileReading::Refused(FileFailure::kNotRegular,
                                S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
  }
  return FileReading::Read(static_cast<std::uint64_t>(status.st_size), sizeLimit,
                           [&file](char* buffer, size_t count, int* error) -> long long {
                             for (;;) {
                               const ssize_t read = ::read(file.get(), buffer, count);
                               if (read >= 0) return read;
                               if (errno == EINTR) continue;
                               *error = errno;
                               return -1;
                             }
                           });
}

Status ReplaceFile(const std::string& requestedPath, std::string_view content) {
  const std::string path = ResolveLink(requestedPath);

  struct stat old;
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists) {
    // A read-only file stays refused, although a rename could replace it.
    FileDescriptor probe(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (!probe.valid()) return Status::Failed(FileFailure::kCannotWrite, errno);
  }

  const std::string folder = FolderOf(path);
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  RemoveLeftoverCopies(folder, name);

  bool created = false;
  const std::optional<std::string> copy =
      WriteCompleteCopy(folder, name, exists ? old.st_mode & 07777 : 0666, exists ? &old : nullptr,
                        content, &created);
  if (!copy) {
    return Status::Failed(exists || created ? FileFailure::kWriteFailed : FileFailure::kCannotWrite,
                          errno);
  }
  if (::rename(copy->c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(copy->c_str());
    return Status::Failed(FileFailure::kWriteFailed, error);
  }

  // Make the rename itself durable; a failure here loses nothing that was readable.
  FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.valid()) ::fsync(directory.get());
  return Status();
}

std::string CurrentDirectory() {
  // getcwd with no buffer allocates one as long as the path needs.
  const std::unique_ptr<char, decltype(&std::free)> directory(::getcwd(nullptr, 0), &std::free);
  return directory ? std::string(directory.get()) : std::string();
}

void PrepareStandardOutput() { std::signal(SIGPIPE, SIG_IGN); }

void WriteToStandardOutput(std::string_view content) {
  static const bool brokenPipeIgnored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  (void)brokenPipeIgnored;
  WriteAll(STDOUT_FILENO, content);
}

}  // namespace platform
