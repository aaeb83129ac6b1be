#include "platform/filestamp.h"

#include <windows.h>

#include <string>

#include "platform/windowsapi.h"

namespace platform {
namespace {

std::int64_t Nanoseconds(LARGE_INTEGER time) {
  // 100-nanosecond intervals; the origin does not matter for comparing stamps.
  return time.QuadPart * 100;
}

}  // namespace

FileStamp StampOf(const std::string& path) {
  // Opened for its attributes only, shared every way: a stamp disturbs no one.
  const HANDLE file = ::CreateFileW(WidePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION identity;
  FILE_BASIC_INFO times;
  const bool read = ::GetFileInformationByHandle(file, &identity) &&
                    ::GetFileInformationByHandleEx(file, FileBasicInfo, &times, sizeof times);
  ::CloseHandle(file);
  if (!read) return {};
  FileStamp stamp;
  stamp.exists = true;
  stamp.device = identity.dwVolumeSerialNumber;
  stamp.inode = static_cast<std::uint64_t>(identity.nFileIndexHigh) << 32 | identity.nFileIndexLow;
  stamp.size = static_cast<std::uint64_t>(identity.nFileSizeHigh) << 32 | identity.nFileSizeLow;
  stamp.modifiedNanoseconds = Nanoseconds(times.LastWriteTime);
  stamp.changedNanoseconds = Nanoseconds(times.ChangeTime);
  return stamp;
}

}  // namespace platform
