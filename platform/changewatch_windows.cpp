#include "platform/changewatch.h"

#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "platform/windowsapi.h"

namespace platform {

namespace {

// Whether a folder is watched for every name in it or only for the files listed in it:
// a file's folder that is not listed itself tells nothing of its other files.
enum class Interest { kEveryName, kListedNamesOnly };

// How long the stopping thread waits for the system to hand back the notices it
// cancelled; past that their memory is left to the system rather than freed under it.
constexpr DWORD kCancelDrainMilliseconds = 10000;

// Names compare as NTFS compares them: case folded to upper case, ordinally.
std::wstring FoldedName(std::wstring name) {
  if (!name.empty()) ::CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
  return name;
}

// One folder open for ReadDirectoryChangesW, with the memory its notices land in. Its
// address is the completion key, so it stays put until the system is done with it.
struct FolderWatch {
  std::wstring path;
  Interest interest = Interest::kListedNamesOnly;
  std::set<std::wstring> names;  // folded names of the listed files in it
  HANDLE handle = INVALID_HANDLE_VALUE;
  OVERLAPPED overlapped{};
  // DWORD-aligned, as ReadDirectoryChangesW wants; 16 KB holds a burst of a few hundred
  // names, and more than that overflows into "look at everything", which tells too.
  DWORD notices[4096];
};

// A folder to open, and the given paths that depend on it.
struct WantedFolder {
  std::wstring path;
  Interest interest = Interest::kListedNamesOnly;
  std::set<std::wstring> names;
  std::vector<std::string> givenPaths;
};

std::filesystem::path NormalPath(const std::string& path) {
  std::filesystem::path normal = std::filesystem::path(WidePath(path)).lexically_normal();
  // "C:\\www\\" and "C:\\www" are one folder; "C:\\" stays as it is.
  if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
  return normal;
}

// The folders that `folders` and `files` need, keyed by folded path.
std::map<std::wstring, WantedFolder> WantedFolders(const std::vector<std::string>& folders,
                                                   const std::vector<std::string>& files) {
  std::map<std::wstring, WantedFolder> wanted;
  for (const std::string& folder : folders) {
    const std::filesystem::path path = NormalPath(folder);
    WantedFolder& entry = wanted[FoldedName(path.native())];
    entry.path = path.native();
    entry.interest = Interest::kEveryName;
    entry.givenPaths.push_back(folder);
  }
  for (const std::string& file : files) {
    const std::filesystem::path path = NormalPath(file);
    const std::filesystem::path folder = path.parent_path();
    WantedFolder& entry = wanted[FoldedName(folder.native())];
    if (entry.path.empty()) entry.path = folder.native();
    entry.names.insert(FoldedName(path.filename().native()));
    entry.givenPaths.push_back(file);
  }
  return wanted;
}

DWORD NoticeFilter(const FolderWatch& folder) {
  DWORD filter = FILE_NOTIFY_CHANGE_FILE_NAME;
  if (folder.interest == Interest::kEveryName) filter |= FILE_NOTIFY_CHANGE_DIR_NAME;
  // A write in place renames nothing: only the last write time and the size tell of
  // it. A folder without listed files has no writes worth waking for.
  if (!folder.names.empty()) filter |= FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE;
  return filter;
}

// Asks for the folder's next notices; false when the system refuses (the folder is
// being removed, say).
bool AskForNotices(FolderWatch* folder) {
  folder->overlapped = OVERLAPPED{};
  return ::ReadDirectoryChangesW(folder->handle, folder->notices, sizeof folder->notices, FALSE,
                                 NoticeFilter(*folder), nullptr, &folder->overlapped, nullptr);
}

// Whether the notice names a listed file of `folder`. A program may name a file by its
// short 8.3 name, and the system then reports that name: one with a "~" is looked up.
bool NamesListedFile(const FolderWatch& folder, std::wstring name) {
  if (folder.names.contains(FoldedName(name))) return true;
  if (name.find(L'~') == std::wstring::npos) return false;
  const std::wstring shortPath = folder.path + L"\\" + name;
  wchar_t longPath[MAX_PATH];
  const DWORD length = ::GetLongPathNameW(shortPath.c_str(), longPath, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  return folder.names.contains(FoldedName(std::filesystem::path(longPath).filename().native()));
}

// Whether the `size` bytes of notices that came for `folder` tell of a change it watches.
bool NoticesTellOfChange(const FolderWatch& folder, DWORD size) {
  // No bytes: more changed than the notices could hold.
  if (size == 0) return true;
  const auto* bytes = reinterpret_cast<const char*>(folder.notices);
  for (DWORD offset = 0;;) {
    const auto* notice = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(bytes + offset);
    const std::wstring name(notice->FileName, notice->FileNameLength / sizeof(wchar_t));
    if (folder.interest == Interest::kEveryName && notice->Action != FILE_ACTION_MODIFIED) {
      return true;
    }
    if (NamesListedFile(folder, name)) return true;
    if (notice->NextEntryOffset == 0) return false;
    offset += notice->NextEntryOffset;
    if (offset >= size) return false;
  }
}

void Close(FolderWatch* folder) {
  if (folder->handle == INVALID_HANDLE_VALUE) return;
  ::CloseHandle(folder->handle);
  folder->handle = INVALID_HANDLE_VALUE;
}

}  // namespace

// The thread that owns every folder handle and every pending ReadDirectoryChangesW:
// requests from the caller reach it through the completion port as packets without an
// OVERLAPPED, so that all I/O is asked for and cancelled on this one thread.
class ChangeWatch::Thread {
 public:
  explicit Thread(std::function<void()> changed)
      : changed_(std::move(changed)),
        port_(::CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1)),
        portError_(port_ == nullptr ? ::GetLastError() : 0) {
    if (port_ != nullptr) thread_ = std::thread([this] { Run(); });
  }

  ~Thread() {
    if (port_ == nullptr) return;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    ::PostQueuedCompletionStatus(port_, 0, 0, nullptr);
    thread_.join();
    ::CloseHandle(port_);
  }

  std::vector<UnwatchedPath> Watch(const std::vector<std::string>& folders,
                                   const std::vector<std::string>& files) {
    if (port_ == nullptr) return AllUnwatched(folders, files, portError_);
    std::lock_guard caller(callerMutex_);
    Request request{WantedFolders(folders, files), {}, false};
    std::unique_lock lock(mutex_);
    request_ = &request;
    ::PostQueuedCompletionStatus(port_, 0, 0, nullptr);
    applied_.wait(lock, [&] { return request.applied; });
    return std::move(request.unwatched);
  }

 private:
  struct Request {
    std::map<std::wstring, WantedFolder> folders;
    std::vector<UnwatchedPath> unwatched;
    bool applied;
  };

  static std::vector<UnwatchedPath> AllUnwatched(const std::vector<std::string>& folders,
                                                 const std::vector<std::string>& files,
                                                 DWORD error) {
    std::vector<UnwatchedPath> unwatched;
    const Status status = Status::Failed(FileFailure::kMissing, ErrnoOfWindowsError(error));
    for (const std::string& path : folders) unwatched.push_back({path, status});
    for (const std::string& path : files) unwatched.push_back({path, status});
    return unwatched;
  }

  void Run() {
    for (;;) {
      DWORD size = 0;
      ULONG_PTR key = 0;
      OVERLAPPED* overlapped = nullptr;
      const BOOL completed = ::GetQueuedCompletionStatus(port_, &size, &key, &overlapped, INFINITE);
      if (overlapped == nullptr) {
        if (!completed) return;  // the port itself failed: nothing more will come
        if (TakeRequests()) break;
        continue;
      }
      Handle(reinterpret_cast<FolderWatch*>(key), completed ? ERROR_SUCCESS : ::GetLastError(),
             size);
    }
    Drain();
  }

  // Applies a pending request; true when the watch is stopping instead.
  bool TakeRequests() {
    std::lock_guard lock(mutex_);
    if (stopping_) {
      for (auto& folder : watched_) Retire(std::move(folder));
      watched_.clear();
      return true;
    }
    if (request_ == nullptr) return false;
    Apply(request_);
    request_->applied = true;
    request_ = nullptr;
    applied_.notify_all();
    return false;
  }

  // Opens the wanted folders before closing the old ones, so that no change falls
  // between the two.
  void Apply(Request* request) {
    std::vector<std::unique_ptr<FolderWatch>> opened;
    for (auto& [key, wanted] : request->folders) {
      auto folder = std::make_unique<FolderWatch>();
      folder->path = wanted.path;
      folder->interest = wanted.interest;
      folder->names = std::move(wanted.names);
      const DWORD error = Open(folder.get());
      if (error != ERROR_SUCCESS) {
        const Status status = Status::Failed(FileFailure::kMissing, ErrnoOfWindowsError(error));
        for (std::string& path : wanted.givenPaths) {
          request->unwatched.push_back({std::move(path), status});
        }
        continue;
      }
      opened.push_back(std::move(folder));
    }
    for (auto& folder : watched_) Retire(std::move(folder));
    watched_ = std::move(opened);
  }

  // Opens `folder` and asks for its first notices; the Windows error when it cannot.
  DWORD Open(FolderWatch* folder) {
    folder->handle =
        ::CreateFileW(folder->path.c_str(), FILE_LIST_DIRECTORY,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    if (folder->handle == INVALID_HANDLE_VALUE) return ::GetLastError();
    if (::CreateIoCompletionPort(folder->handle, port_, reinterpret_cast<ULONG_PTR>(folder), 0) ==
            nullptr ||
        !AskForNotices(folder)) {
      const DWORD error = ::GetLastError();
      Close(folder);
      return error;
    }
    return ERROR_SUCCESS;
  }

  // Cancels the folder's pending notices; it is freed once the system hands them back.
  void Retire(std::unique_ptr<FolderWatch> folder) {
    ::CancelIoEx(folder->handle, &folder->overlapped);
    Close(folder.get());
    retired_.push_back(std::move(folder));
  }

  void Handle(FolderWatch* folder, DWORD error, DWORD size) {
    const bool tells = error != ERROR_OPERATION_ABORTED && TellsOfChange(*folder, error, size);
    auto retired = std::find_if(retired_.begin(), retired_.end(),
                                [&](const auto& each) { return each.get() == folder; });
    if (retired != retired_.end()) {
      // A change that came before the folder was opened anew still counts.
      retired_.erase(retired);
    } else if (!KeepWatching(folder, error)) {
      // The system ended the watch; the next Watch() opens the folder again.
      Close(folder);
      std::erase_if(watched_, [&](const auto& each) { return each.get() == folder; });
    }
    if (tells) changed_();
  }

  static bool TellsOfChange(const FolderWatch& folder, DWORD error, DWORD size) {
    // An error other than an overflow ended the watch (the folder was removed, say),
    // which is a change too.
    if (error != ERROR_SUCCESS) return true;
    return NoticesTellOfChange(folder, size);
  }

  static bool KeepWatching(FolderWatch* folder, DWORD error) {
    if (error != ERROR_SUCCESS && error != ERROR_NOTIFY_ENUM_DIR) return false;
    return AskForNotices(folder);
  }

  // Waits for the cancelled notices to come back before their memory goes.
  void Drain() {
    while (!retired_.empty()) {
      DWORD size = 0;
      ULONG_PTR key = 0;
      OVERLAPPED* overlapped = nullptr;
      const BOOL completed =
          ::GetQueuedCompletionStatus(port_, &size, &key, &overlapped, kCancelDrainMilliseconds);
      if (!completed && overlapped == nullptr) {
        // Nothing came back: the memory stays the system's.
        for (auto& folder : retired_) static_cast<void>(folder.release());
        retired_.clear();
        return;
      }
      if (overlapped == nullptr) continue;
      std::erase_if(retired_, [&](const auto& each) {
        return each.get() == reinterpret_cast<FolderWatch*>(key);
      });
    }
  }

  const std::function<void()> changed_;
  const HANDLE port_;
  const DWORD portError_;
  std::mutex callerMutex_;  // one Watch() at a time

  std::mutex mutex_;
  std::condition_variable applied_;
  bool stopping_ = false;       // guarded by mutex_
  Request* request_ = nullptr;  // guarded by mutex_

  // The watch thread's own.
  std::vector<std::unique_ptr<FolderWatch>> watched_;
  std::vector<std::unique_ptr<FolderWatch>> retired_;
  std::thread thread_;
};

ChangeWatch::ChangeWatch(std::function<void()> changed)
    : thread_(std::make_unique<Thread>(std::move(changed))) {}

ChangeWatch::~ChangeWatch() = default;

std::vector<UnwatchedPath> ChangeWatch::Watch(const std::vector<std::string>& folders,
                                              const std::vector<std::string>& files) {
  return thread_->Watch(folders, files);
}

}  // namespace platform
