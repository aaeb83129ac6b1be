// The change watch the native Windows window waits on: which changes to folders and
// files call it, which do not, watching anew and stopping while changes keep coming.

#include "platform/changewatch.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/filesystempath.h"
#include "support/temporaryfolder.h"

namespace platform {
// Failures read as path and errno.
void PrintTo(const UnwatchedPath& unwatched, std::ostream* out) {
  *out << unwatched.path << ": failure " << static_cast<int>(unwatched.status.failure())
       << ", errno " << unwatched.status.systemError();
}
}  // namespace platform

namespace {

using namespace std::chrono_literals;
using platform::ChangeWatch;
using platform::FileFailure;
using platform::Status;
using platform::UnwatchedPath;

// A change is waited for this long at most; one that should not come, this long.
constexpr auto kDeadline = 10s;
constexpr auto kQuietWait = 1s;

// Counts the watch's calls and lets the test wait for the next one.
class Calls {
 public:
  std::function<void()> Callback() {
    return [this] {
      std::lock_guard lock(mutex_);
      ++count_;
      called_.notify_all();
    };
  }
  int count() {
    std::lock_guard lock(mutex_);
    return count_;
  }
  // Whether more than `seen` calls came within `wait`.
  bool CameAfter(int seen, std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    return called_.wait_for(lock, wait, [&] { return count_ > seen; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable called_;
  int count_ = 0;
};

void Write(const std::string& path, const std::string& content) {
  std::ofstream(platform::FileSystemPath(path), std::ios::binary) << content;
}

// Writes `content` over the start of the file at `path` without truncating it, as an
// editor that keeps the file's size does: no name in its folder changes.
bool WriteInPlace(const std::string& path, const std::string& content) {
  const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok =
      ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
      written == content.size();
  ::CloseHandle(file);
  return ok;
}

bool Move(const std::string& from, const std::string& to) {
  return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// Three folders: `watched` is listed as a folder with its page.html listed as a file;
// `filesOnly` is not listed but its stream.ini is, and its absent later.ini; `elsewhere`
// is not watched at all. Each starts with the files named here.
struct Folders {
  Folders() {
    for (const std::string& folder : {watched, filesOnly, elsewhere}) {
      std::filesystem::create_directory(platform::FileSystemPath(folder));
    }
    Write(watched + "\\page.html", "<p>1</p>");
    Write(watched + "\\other.html", "<p>1</p>");
    Write(filesOnly + "\\stream.ini", "[1]");
    Write(elsewhere + "\\moved.html", "<p>1</p>");
    Write(elsewhere + "\\stream.ini", "[2]");
  }

  std::vector<UnwatchedPath> WatchAll(ChangeWatch& watch) const {
    return watch.Watch({watched}, {watched + "\\page.html", filesOnly + "\\stream.ini",
                                   filesOnly + "\\later.ini"});
  }

  testsupport::TemporaryFolder temporary{"changewatch_test."};
  const std::string root = platform::PathText(temporary.path());
  const std::string watched = root + "\\watched";
  const std::string filesOnly = root + "\\filesonly";
  const std::string elsewhere = root + "\\elsewhere";
};

enum class Expect { kCall, kNoCall };

// Under Wine every kind below is delivered, from the kernel's inotify events: a rename
// into the folder comes as a file added, a write in place as a file modified (whether
// the filter asked for the last write time or for the size).
TEST(ChangeWatchTest, CallsForWatchedChangesOnly) {
  const struct {
    const char* what;
    std::function<bool(const Folders&)> change;
    Expect expect;
  } cases[] = {
      {"a file made in a watched folder",
       [](const Folders& site) {
         Write(site.watched + "\\new.html", "<p>new</p>");
         return true;
       },
       Expect::kCall},
      {"a file removed from a watched folder",
       [](const Folders& site) { return ::DeleteFileA((site.watched + "\\other.html").c_str()); },
       Expect::kCall},
      {"a file renamed into a watched folder",
       [](const Folders& site) {
         return Move(site.elsewhere + "\\moved.html", site.watched + "\\moved.html");
       },
       Expect::kCall},
      {"a listed file written in place, its size kept",
       [](const Folders& site) { return WriteInPlace(site.watched + "\\page.html", "<p>2</p>"); },
       Expect::kCall},
      {"a listed file in a folder not listed, written in place",
       [](const Folders& site) { return WriteInPlace(site.filesOnly + "\\stream.ini", "[3]"); },
       Expect::kCall},
      {"a listed file in a folder not listed, replaced by a rename",
       [](const Folders& site) {
         return Move(site.elsewhere + "\\stream.ini", site.filesOnly + "\\stream.ini");
       },
       Expect::kCall},
      {"a listed file made where it was missing",
       [](const Folders& site) {
         Write(site.filesOnly + "\\later.ini", "[4]");
         return true;
       },
       Expect::kCall},
      {"a file made in a folder not watched",
       [](const Folders& site) {
         Write(site.elsewhere + "\\new.html", "<p>new</p>");
         return true;
       },
       Expect::kNoCall},
      {"a file not listed made beside a listed one",
       [](const Folders& site) {
         Write(site.filesOnly + "\\new.txt", "new");
         return true;
       },
       Expect::kNoCall},
      {"a file not listed written in place in a watched folder",
       [](const Folders& site) { return WriteInPlace(site.watched + "\\other.html", "<p>2</p>"); },
       Expect::kNoCall},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    const Folders site;
    Calls calls;
    ChangeWatch watch(calls.Callback());
    ASSERT_EQ(site.WatchAll(watch), std::vector<UnwatchedPath>{});
    const int before = calls.count();
    ASSERT_TRUE(test.change(site));
    if (test.expect == Expect::kCall) {
      EXPECT_TRUE(calls.CameAfter(before, kDeadline));
    } else {
      EXPECT_FALSE(calls.CameAfter(before, kQuietWait));
    }
  }
}

// A listed file stays watched by its name after a rename replaced it: the
// next write in place still calls.
TEST(ChangeWatchTest, KeepsWatchingAFileReplacedByARename) {
  const Folders site;
  Calls calls;
  ChangeWatch watch(calls.Callback());
  ASSERT_EQ(site.WatchAll(watch), std::vector<UnwatchedPath>{});
  int seen = calls.count();
  ASSERT_TRUE(Move(site.elsewhere + "\\stream.ini", site.filesOnly + "\\stream.ini"));
  ASSERT_TRUE(calls.CameAfter(seen, kDeadline));
  // Whatever the rename still brings comes before the write is looked for.
  std::this_thread::sleep_for(kQuietWait);
  seen = calls.count();
  ASSERT_TRUE(WriteInPlace(site.filesOnly + "\\stream.ini", "[5]"));
  EXPECT_TRUE(calls.CameAfter(seen, kDeadline));
}

// A folder the next call leaves out tells nothing more; listed again, it tells again.
TEST(ChangeWatchTest, WatchesOnlyWhatTheLastCallListed) {
  const Folders site;
  Calls calls;
  ChangeWatch watch(calls.Callback());
  ASSERT_EQ(watch.Watch({site.watched, site.elsewhere}, {}), std::vector<UnwatchedPath>{});
  ASSERT_EQ(watch.Watch({site.elsewhere}, {}), std::vector<UnwatchedPath>{});

  int seen = calls.count();
  Write(site.watched + "\\dropped.html", "dropped");
  EXPECT_FALSE(calls.CameAfter(seen, kQuietWait));
  seen = calls.count();
  Write(site.elsewhere + "\\kept.html", "kept");
  EXPECT_TRUE(calls.CameAfter(seen, kDeadline));

  ASSERT_EQ(watch.Watch({site.watched, site.elsewhere}, {}), std::vector<UnwatchedPath>{});
  std::this_thread::sleep_for(kQuietWait);
  seen = calls.count();
  Write(site.watched + "\\again.html", "again");
  EXPECT_TRUE(calls.CameAfter(seen, kDeadline));
}

// A folder that is not there is told back with the files in it; the rest are watched.
TEST(ChangeWatchTest, ToldWhatCannotBeWatchedAndWatchesTheRest) {
  const Folders site;
  Calls calls;
  ChangeWatch watch(calls.Callback());
  const std::string missing = site.root + "\\missing";
  const Status notThere = Status::Failed(FileFailure::kMissing, ENOENT);
  EXPECT_EQ(
      watch.Watch({missing, site.watched},
                  {missing + "\\stream.ini", site.watched + "\\page.html"}),
      (std::vector<UnwatchedPath>{{missing, notThere}, {missing + "\\stream.ini", notThere}}));

  const int seen = calls.count();
  Write(site.watched + "\\new.html", "new");
  EXPECT_TRUE(calls.CameAfter(seen, kDeadline));
}

// A watched folder removed with its files calls; made again, the next Watch() watches
// it again. Wine tells of the removal only through the files in it (an empty folder
// removed tells nothing there), and under Wine a handle kept on the removed folder sees
// the new one too, so there this cannot tell a fresh watch from a kept one.
TEST(ChangeWatchTest, CallsForARemovedFolderAndWatchesItMadeAgain) {
  const Folders site;
  Calls calls;
  ChangeWatch watch(calls.Callback());
  ASSERT_EQ(site.WatchAll(watch), std::vector<UnwatchedPath>{});
  int seen = calls.count();
  std::filesystem::remove_all(platform::FileSystemPath(site.watched));
  ASSERT_TRUE(calls.CameAfter(seen, kDeadline));

  std::filesystem::create_directory(platform::FileSystemPath(site.watched));
  ASSERT_EQ(site.WatchAll(watch), std::vector<UnwatchedPath>{});
  std::this_thread::sleep_for(kQuietWait);
  seen = calls.count();
  Write(site.watched + "\\new.html", "new");
  EXPECT_TRUE(calls.CameAfter(seen, kDeadline));
}

// Destroyed while another program keeps making and removing files in the folder, the
// watch returns and calls no more.
TEST(ChangeWatchTest, StopsWhileChangesKeepComing) {
  const Folders site;
  std::atomic<bool> stop{false};
  std::atomic<int> written{0};
  std::thread writer([&] {
    for (int index = 0; !stop; ++index) {
      const std::string path = site.watched + "\\busy" + std::to_string(index % 8) + ".html";
      Write(path, "busy");
      ::DeleteFileA(path.c_str());
      ++written;
    }
  });
  std::atomic<int> lateCalls{0};
  std::atomic<bool> destroyed{false};
  bool calledEachRound = true;
  for (int round = 0; round < 5 && calledEachRound; ++round) {
    destroyed = false;
    {
      Calls calls;
      auto callback = calls.Callback();
      ChangeWatch watch([&, callback] {
        if (destroyed) ++lateCalls;
        callback();
      });
      // No early return while the writer runs: it is joined below.
      EXPECT_EQ(watch.Watch({site.watched}, {}), std::vector<UnwatchedPath>{});
      calledEachRound = calls.CameAfter(0, kDeadline);
    }
    destroyed = true;
    // Changes go on a while after the watch went.
    const int target = written + 50;
    while (written < target) std::this_thread::yield();
  }
  stop = true;
  writer.join();
  EXPECT_TRUE(calledEachRound);
  EXPECT_EQ(lateCalls, 0);
}

}  // namespace
