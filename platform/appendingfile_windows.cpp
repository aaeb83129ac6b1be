#include "platform/appendingfile.h"

#include <windows.h>

#include <string>

#include "platform/windowsapi.h"

namespace platform {
namespace {

HANDLE HandleOf(std::intptr_t descriptor) { return reinterpret_cast<HANDLE>(descriptor); }

}  // namespace

AppendingFile::AppendingFile(const std::string& path) : path_(path) {
  // Append access without write access: every write lands at the end of the file
  // whatever other processes append meanwhile (the attributes are read to tell a
  // regular file, and read access lets the writers lock). Shared for reading and writing, so that
  // an administrator's viewer and the other requests' appends go on. A link is not followed: the
  // log is on only when a regular file stands at its path.
  const HANDLE file =
      ::CreateFileW(WidePath(path).c_str(),
                    FILE_APPEND_DATA | FILE_READ_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  BY_HANDLE_FILE_INFORMATION information;
  if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &information) ||
      (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) !=
          0) {
    ::CloseHandle(file);
    return;
  }
  descriptor_ = reinterpret_cast<std::intptr_t>(file);
  sizeAtOpening_ =
      static_cast<std::uint64_t>(information.nFileSizeHigh) << 32 | information.nFileSizeLow;
}

AppendingFile::~AppendingFile() {
  if (IsOpen()) ::CloseHandle(HandleOf(descriptor_));
}

void AppendingFile::Truncate() {
  if (!IsOpen()) return;
  // The appending handle may not move the end of the file; a second opening for
  // writing empties it, and the appends go on at the new end.
  const HANDLE writing = ::CreateFileW(
      WidePath(path_).c_str(), GENERIC_WRITE,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, TRUNCATE_EXISTING,
      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (writing != INVALID_HANDLE_VALUE) ::CloseHandle(writing);
}

void AppendingFile::Append(std::string_view bytes) {
  if (!IsOpen() || bytes.empty()) return;
  // One WriteFile for the whole line, so that the lines of processes that share the
  // file never interleave; a part written (a full disk) is not continued. The append
  // access alone should make each write land whole at the end; not every
  // implementation of it finds the end and writes there in one step (Wine does not), so
  // the writers of a log also take turns through a lock on one byte far past any end,
  // which no reader of the log ever meets.
  const HANDLE file = HandleOf(descriptor_);
  OVERLAPPED turn{};
  turn.Offset = 0xFFFFFFFE;
  turn.OffsetHigh = 0x7FFFFFFF;
  const bool locked = ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &turn) != 0;
  DWORD written = 0;
  ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  if (locked) ::UnlockFileEx(file, 0, 1, 0, &turn);
}

}  // namespace platform
