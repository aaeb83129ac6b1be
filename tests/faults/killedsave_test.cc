// A save of stream.ini or of a web page killed (SIGKILL) at random moments
// while readers keep reading the file: every reader sees the old version or
// the new one whole, never an empty or partial file, and so does the file
// once the killing stops. What a killed save leaves beside the file never
// has more permissions than the file, and the next save removes it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "files.h"
#include "savecases.h"
#include "support/temporaryfolder.h"
#include "webserver.h"

namespace faults {
namespace {

using namespace std::chrono_literals;

constexpr int kRounds = 40;
// A round's saver is killed after a random time up to this; long enough to
// finish a few saves, so that kills land before, inside and between saves.
constexpr int kLongestRunMilliseconds = 60;

// Starts saveloop on `target`; it is killed with the test if the test dies.
pid_t StartSaveLoop(const std::string& kind, const std::string& target) {
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child != 0) return child;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);
  ::execl(SAVELOOP_PATH, SAVELOOP_PATH, kind.c_str(), target.c_str(), nullptr);
  ::_exit(127);
}

// The size of `bytes` and their beginning, other bytes than printable ASCII
// shown as \xNN.
std::string Describe(const std::string& bytes) {
  std::string text = std::to_string(bytes.size()) + " bytes: ";
  for (const unsigned char byte : bytes.substr(0, 120)) {
    if (byte >= 0x20 && byte < 0x7F) {
      text += static_cast<char>(byte);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    }
  }
  return text;
}

// What the readers saw: each read is one of the two versions or a fault.
class ReadTally {
 public:
  void Count(const std::string& read, const std::string& oldVersion,
             const std::string& newVersion) {
    std::lock_guard lock(mutex_);
    ++reads_;
    if (read == oldVersion || read == newVersion) return;
    if (faults_++ == 0) firstFault_ = Describe(read);
  }
  void CountError(const std::string& what) {
    std::lock_guard lock(mutex_);
    ++reads_;
    if (faults_++ == 0) firstFault_ = what;
  }
  int reads() const { return reads_; }
  int faults() const { return faults_; }
  const std::string& firstFault() const { return firstFault_; }

 private:
  std::mutex mutex_;
  int reads_ = 0;
  int faults_ = 0;
  std::string firstFault_;
};

// Calls `read` in a loop on a thread of its own until it goes out of scope,
// also when a failed assertion leaves the test early.
class ReadingLoop {
 public:
  explicit ReadingLoop(std::function<void()> read)
      : thread_([this, read = std::move(read)] {
          while (!stop_) read();
        }) {}
  ~ReadingLoop() {
    stop_ = true;
    thread_.join();
  }
  ReadingLoop(const ReadingLoop&) = delete;
  ReadingLoop& operator=(const ReadingLoop&) = delete;

 private:
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

// The files beside `path` in its folder, each with its permissions.
std::vector<std::pair<std::string, std::filesystem::perms>> Leftovers(
    const std::filesystem::path& path) {
  std::vector<std::pair<std::string, std::filesystem::perms>> leftovers;
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
    if (entry.path().filename() == path.filename()) continue;
    leftovers.emplace_back(entry.path().filename().string(), entry.symlink_status().permissions());
  }
  return leftovers;
}

// Runs `read` in a loop while saveloop is started and killed kRounds times;
// after each kill the file at `path` must be one of the two versions, and what
// the kill left beside it no more open than the file (mode 0600 here). Then
// `save` saves once more, which must leave nothing beside the file.
void KillSavesWhileReading(const std::string& kind, const std::string& target,
                           const std::filesystem::path& path, const std::string& oldVersion,
                           const std::string& newVersion, std::function<void()> read,
                           const std::function<bool()>& save) {
  namespace fs = std::filesystem;
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  {
    const ReadingLoop reader(std::move(read));

    const unsigned seed = std::random_device()();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> runMilliseconds(0, kLongestRunMilliseconds);
    for (int round = 0; round < kRounds; ++round) {
      const pid_t saver = StartSaveLoop(kind, target);
      ASSERT_GT(saver, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(runMilliseconds(random)));
      ::kill(saver, SIGKILL);
      int status = 0;
      ::waitpid(saver, &status, 0);
      // Only the kill may end it: a save that failed ends it with status 1.
      EXPECT_TRUE(WIFSIGNALED(status)) << "saveloop ended by itself in round " << round
                                       << " with status " << WEXITSTATUS(status);
      const std::string afterKill = e2e::ReadFile(path);
      ASSERT_TRUE(afterKill == oldVersion || afterKill == newVersion)
          << "round " << round << ": the file is neither version, " << Describe(afterKill);
      for (const auto& [name, permissions] : Leftovers(path)) {
        EXPECT_EQ(permissions & ~(fs::perms::owner_read | fs::perms::owner_write), fs::perms::none)
            << "round " << round << ": " << name << " is more open than the file";
      }
    }
  }
  ASSERT_TRUE(save());
  EXPECT_TRUE(Leftovers(path).empty()) << "a later save left " << Leftovers(path).front().first;
}

TEST(KilledSave, SenderListShowsTheOldOrTheNewCamerasInFull) {
  const std::string oldText = ConfigurationText(OldServers());
  const std::string newText = ConfigurationText(NewServers());
  e2e::WebServer web({.cgiPrograms = {SENDERLIST_PATH}, .streamIni = oldText});
  const std::string oldList = SenderListBody(OldServers());
  const std::string newList = SenderListBody(NewServers());
  const std::string url = web.url("/cgi-bin/senderlist?server_name=x");

  ReadTally tally;
  KillSavesWhileReading(
      "configuration", web.CgiDirectory().string(), web.StreamIniPath(), oldText, newText,
      [&] {
        try {
          const e2e::HttpResponse response = e2e::HttpGet(url);
          if (response.status != 200) {
            tally.CountError("status " + std::to_string(response.status));
          } else {
            tally.Count(response.body, oldList, newList);
          }
        } catch (const std::exception& error) {
          tally.CountError(error.what());
        }
      },
      [&] {
        return SaveConfiguration(web.CgiDirectory().string(), OldServers()).ok();
      });

  EXPECT_GT(tally.reads(), 0);
  EXPECT_EQ(tally.faults(), 0) << "of " << tally.reads() << " answers; the first:\n"
                               << tally.firstFault() << "\nserver log:\n"
                               << web.ServerLog();
}

TEST(KilledSave, PageIsTheOldOrTheNewOne) {
  testsupport::TemporaryFolder folder("kit-faults-");
  const std::string path = folder / "cameras.htm";
  // The two versions as the rewriter makes them: the new one written over the
  // old, and the old one back over the new.
  e2e::WriteFile(path, LargePage());
  ASSERT_EQ(WritePageApplets(path, OldApplets()), platform::Status());
  const std::string oldPage = e2e::ReadFile(path);
  ASSERT_EQ(WritePageApplets(path, NewApplets()), platform::Status());
  const std::string newPage = e2e::ReadFile(path);
  ASSERT_NE(oldPage, newPage);
  ASSERT_EQ(WritePageApplets(path, OldApplets()), platform::Status());
  ASSERT_EQ(e2e::ReadFile(path), oldPage);

  ReadTally tally;
  KillSavesWhileReading(
      "page", path, path, oldPage, newPage,
      [&] { tally.Count(e2e::ReadFile(path), oldPage, newPage); },
      [&] { return WritePageApplets(path, OldApplets()).ok(); });

  EXPECT_GT(tally.reads(), 0);
  EXPECT_EQ(tally.faults(), 0) << "of " << tally.reads()
                               << " reads; the first: " << tally.firstFault();
}

}  // namespace
}  // namespace faults
