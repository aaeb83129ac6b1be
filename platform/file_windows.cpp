#include "platform/file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// windows.h names its own ReplaceFile (ReplaceFileA or ReplaceFileW); this file defines
// the kit's.
#undef ReplaceFile

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "platform/filereading.h"
#include "platform/windowsapi.h"

namespace platform {
namespace {

// Closes a handle when it goes out of scope.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { Close(); }

  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  void Reset(HANDLE handle) {
    Close();
    handle_ = handle;
  }
  bool Close() {
    if (!valid()) return true;
    const bool closed = ::CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

int LastErrno() { return ErrnoOfWindowsError(::GetLastError()); }

bool WriteAll(HANDLE handle, std::string_view content) {
  while (!content.empty()) {
    const DWORD piece =
        static_cast<DWORD>(std::min<size_t>(content.size(), std::numeric_limits<DWORD>::max()));
    DWORD written = 0;
    if (!::WriteFile(handle, content.data(), piece, &written, nullptr)) return false;
    content.remove_prefix(written);
  }
  return true;
}

size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

// The folder of `path` with its separator at the end, so that a name can follow; that of
// a bare name is the current folder.
std::string FolderOf(const std::string& path) {
  const size_t separator = LastSeparator(path);
  if (separator == std::string::npos) return ".\\";
  return path.substr(0, separator + 1);
}

bool ProcessRuns(DWORD process) {
  Handle opened(::OpenProcess(SYNCHRONIZE, FALSE, process));
  if (!opened.valid()) return ::GetLastError() == ERROR_ACCESS_DENIED;
  return ::WaitForSingleObject(opened.get(), 0) == WAIT_TIMEOUT;
}

// Removes the temporary copies of `name` in `folder` that a replace killed half-way
// left behind: those whose process is gone.
void RemoveLeftoverCopies(const std::string& folder, const std::string& name) {
  WIN32_FIND_DATAA entry;
  const std::string pattern = folder + "." + name + ".*";
  const HANDLE search = ::FindFirstFileA(pattern.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const DWORD maker = static_cast<DWORD>(TemporaryCopyMaker(entry.cFileName, name));
    if (maker == 0 || ProcessRuns(maker)) continue;
    ::DeleteFileW(WidePath(folder + entry.cFileName).c_str());
  } while (::FindNextFileA(search, &entry));
  ::FindClose(search);
}

std::string NewTemporaryPath(const std::string& folder, const std::string& name) {
  static unsigned copies = 0;
  return folder + TemporaryCopyName(name, ::GetCurrentProcessId(), copies++);
}

}  // namespace

void FileContent::Release() {
  heap_.reset();
  data_ = nullptr;
  size_ = 0;
  mapping_ = nullptr;
  mappingSize_ = 0;
}

bool FileContent::Reserve(size_t capacity) {
  Release();
  // Ordinary memory at any size here; the mapping is a Linux matter of page faults.
  heap_.reset(new (std::nothrow) char[capacity]);
  data_ = heap_.get();
  return data_ != nullptr;
}

ReadResult ReadRegularFile(const std::string& path, std::uint64_t sizeLimit) {
  // Shared for every use, so that a log being written or a file being replaced does
  // not stop the read. A folder opens only with backup semantics, to be refused below
  // as no regular file rather than as missing.
  Handle file(::CreateFileW(
      WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.valid()) return FileReading::Refused(FileFailure::kMissing, LastErrno());
  BY_HANDLE_FILE_INFORMATION information;
  if (::GetFileType(file.get()) != FILE_TYPE_DISK ||
      !::GetFileInformationByHandle(file.get(), &information)) {
    return FileReading::Refused(FileFailure::kNotRegular, EINVAL);
  }
  if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    return FileReading::Refused(FileFailure::kNotRegular, EISDIR);
  }
  const std::uint64_t size =
      static_cast<std::uint64_t>(information.nFileSizeHigh) << 32 | information.nFileSizeLow;
  return FileReading::Read(size, sizeLimit, [&file](char* buffer, size_t count, int* error) {
    const DWORD wanted =
        static_cast<DWORD>(std::min<size_t>(count, std::numeric_limits<DWORD>::max()));
    DWORD read = 0;
    if (::ReadFile(file.get(), buffer, wanted, &read, nullptr)) return static_cast<long long>(read);
    *error = LastErrno();
    return -1LL;
  });
}

Status ReplaceFile(const std::string& path, std::string_view content) {
  const std::wstring widePath = WidePath(path);
  const DWORD attributes = ::GetFileAttributesW(widePath.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists) {
    // A read-only file stays refused, although a rename could replace it: by its
    // attribute, for not every system refuses to open it for writing (Wine run by root
    // does not), and by the opening, which also refuses what the file's security and
    // the sharing modes of its other openings forbid.
    if (attributes & FILE_ATTRIBUTE_READONLY) {
      return Status::Failed(FileFailure::kCannotWrite, EACCES);
    }
    Handle probe(::CreateFileW(widePath.c_str(), GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe.valid()) return Status::Failed(FileFailure::kCannotWrite, LastErrno());
  }
  const std::string folder = FolderOf(path);
  const size_t separator = LastSeparator(path);
  const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
  RemoveLeftoverCopies(folder, name);

  // The copy takes the permissions the folder gives every new file, and the old
  // file's attributes.
  std::string copy;
  Handle written(INVALID_HANDLE_VALUE);
  for (int tries = 0; tries < 100 && !written.valid(); ++tries) {
    copy = NewTemporaryPath(folder, name);
    written.Reset(::CreateFileW(
        WidePath(copy).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        exists ? attributes & ~FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!written.valid() && ::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (!written.valid()) {
    return Status::Failed(exists ? FileFailure::kWriteFailed : FileFailure::kCannotWrite,
                          LastErrno());
  }
  const bool whole = WriteAll(written.get(), content) && ::FlushFileBuffers(written.get());
  const int writeError = whole ? 0 : LastErrno();
  if (!written.Close() || !whole) {
    ::DeleteFileW(WidePath(copy).c_str());
    return Status::Failed(FileFailure::kWriteFailed, writeError != 0 ? writeError : EIO);
  }
  if (!::MoveFileExW(WidePath(copy).c_str(), widePath.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const int error = LastErrno();
    ::DeleteFileW(WidePath(copy).c_str());
    return Status::Failed(FileFailure::kWriteFailed, error);
  }
  return Status();
}

std::string CurrentDirectory() {
  const DWORD length = ::GetCurrentDirectoryA(0, nullptr);
  if (length == 0) return {};
  std::string directory(length, '\0');
  const DWORD written = ::GetCurrentDirectoryA(length, directory.data());
  if (written == 0 || written >= length) return {};
  directory.resize(written);
  return directory;
}

void PrepareStandardOutput() { ::_setmode(::_fileno(stdout), _O_BINARY); }

void WriteToStandardOutput(std::string_view content) {
  // What the C library buffered goes first, then the bytes as they are.
  std::fflush(stdout);
  WriteAll(::GetStdHandle(STD_OUTPUT_HANDLE), content);
}

}  // namespace platform
