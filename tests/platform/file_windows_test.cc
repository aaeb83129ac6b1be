// The file layer where Windows differs from POSIX: other programs' handles and their
// sharing modes, attributes, process ids, append-only handles and the "\\" separator.

#include <gtest/gtest.h>
#include <windows.h>
// windows.h names its own ReplaceFile; the tests call the kit's.
#undef ReplaceFile

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "filetest.h"
#include "platform/appendingfile.h"
#include "platform/file.h"
#include "platform/filestamp.h"
#include "platform/streamini.h"
#include "support/filetext.h"

namespace {

namespace fs = std::filesystem;
using filetest::Replace;
using platform::FileFailure;

class FileWindowsTest : public filetest::FileTest {};

// A handle of another reader on the file at `path`, closed when the object goes.
class OpenReader {
 public:
  OpenReader(const std::string& path, DWORD sharing)
      : handle_(::CreateFileA(path.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~OpenReader() {
    if (ok()) ::CloseHandle(handle_);
  }
  OpenReader(const OpenReader&) = delete;
  OpenReader& operator=(const OpenReader&) = delete;

  bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }
  // What the reader gets from the start of the file it holds.
  std::string ReadFromStart() {
    ::SetFilePointer(handle_, 0, nullptr, FILE_BEGIN);
    char buffer[256];
    DWORD count = 0;
    if (!::ReadFile(handle_, buffer, sizeof buffer, &count, nullptr)) return "(failed)";
    return std::string(buffer, count);
  }

 private:
  HANDLE handle_;
};

// A reader that forbids writing or deleting makes a replace fail as a whole: the file
// keeps its old content and no copy stays. One that shares every way, as the kit's own
// readers do, goes on reading the old content; whether the rename may take the place of
// a file still open differs between systems and file systems (Wine refuses it), so there
// the replace either succeeds or fails as a whole. Once the reader is gone the replace
// succeeds.
TEST_F(FileWindowsTest, ReplacesAFileThatAnotherReaderHoldsOrFailsWhole) {
  const struct {
    const char* what;
    DWORD sharing;
    FileFailure failure;
    bool mayReplace;  // whether the replace may succeed instead
  } cases[] = {
      {"shared every way", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
       FileFailure::kWriteFailed, true},
      {"shared for reading and deleting", FILE_SHARE_READ | FILE_SHARE_DELETE,
       FileFailure::kCannotWrite, false},
      {"shared for reading and writing", FILE_SHARE_READ | FILE_SHARE_WRITE,
       FileFailure::kWriteFailed, false},
      {"shared for reading only", FILE_SHARE_READ, FileFailure::kCannotWrite, false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    const std::string path = folder_ + "\\stream.ini";
    Write(path, "old");
    {
      OpenReader reader(path, test.sharing);
      ASSERT_TRUE(reader.ok());
      const FileFailure failure = Replace(path, "new content");
      if (test.mayReplace && failure == FileFailure::kNone) {
        EXPECT_EQ(testsupport::FileText(path), "new content");
      } else {
        EXPECT_EQ(failure, test.failure);
        EXPECT_EQ(testsupport::FileText(path), "old");
      }
      EXPECT_EQ(reader.ReadFromStart(), "old");
      EXPECT_EQ(LeftoverCount("stream.ini"), 0);
    }
    EXPECT_EQ(Replace(path, "after"), FileFailure::kNone);
    EXPECT_EQ(testsupport::FileText(path), "after");
    EXPECT_EQ(LeftoverCount("stream.ini"), 0);
  }
}

// The read-only attribute refuses a replace, although the folder would allow a rename.
TEST_F(FileWindowsTest, RefusesAReadOnlyFileAndChangesNothing) {
  const std::string path = folder_ + "\\stream.ini";
  Write(path, "old");
  ASSERT_TRUE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(Replace(path, "new"), FileFailure::kCannotWrite);
  EXPECT_EQ(testsupport::FileText(path), "old");
  EXPECT_EQ(LeftoverCount("stream.ini"), 0);
  ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The id of a process that ran and ended. Its handle stays open while the object lives,
// so that the system gives the id to no other process meanwhile.
class EndedProcess {
 public:
  EndedProcess() {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    char command[] = "cmd.exe /c exit 0";
    if (!::CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                          nullptr, &startup, &process_)) {
      return;
    }
    ::WaitForSingleObject(process_.hProcess, INFINITE);
    ::CloseHandle(process_.hThread);
  }
  ~EndedProcess() {
    if (process_.hProcess != nullptr) ::CloseHandle(process_.hProcess);
  }
  EndedProcess(const EndedProcess&) = delete;
  EndedProcess& operator=(const EndedProcess&) = delete;

  DWORD id() const { return process_.dwProcessId; }

 private:
  PROCESS_INFORMATION process_{};
};

// A copy whose process is gone is what a killed replace left behind: the next replace
// of the same file removes it, however the path names the file. Copies of replaces
// still running, of other files, and names of other shapes stay.
TEST_F(FileWindowsTest, RemovesCopiesThatKilledReplacesLeftBehind) {
  const EndedProcess ended;
  ASSERT_NE(ended.id(), 0u) << "no process could be started";
  const std::string gone = std::to_string(ended.id());
  const std::string running = std::to_string(::GetCurrentProcessId());
  const std::string leftover = ".stream.ini." + gone + ".3";
  const std::vector<std::string> kept = {".stream.ini." + running + ".0",
                                         ".other.ini." + gone + ".0", ".stream.ini.x.0",
                                         ".stream.ini." + running, "stream.ini." + gone + ".0"};
  const fs::path previous = fs::current_path();
  fs::current_path(folder_);
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"a full path", folder_ + "\\stream.ini"},
      {"a path with slashes", folder_ + "/stream.ini"},
      {"a name in the current folder", "stream.ini"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    Write(folder_ + "\\stream.ini", "old");
    Write(folder_ + "\\" + leftover, "Password=secret");
    for (const std::string& name : kept) Write(folder_ + "\\" + name, "");

    EXPECT_EQ(Replace(test.path, "new"), FileFailure::kNone);

    EXPECT_FALSE(fs::exists(folder_ + "\\" + leftover));
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder_ + "\\" + name)) << name;
    EXPECT_EQ(testsupport::FileText(folder_ + "\\stream.ini"), "new");
    EXPECT_EQ(LeftoverCount("stream.ini"), static_cast<int>(kept.size()));
  }
  fs::current_path(previous);
}

TEST_F(FileWindowsTest, ReadsNoFolder) {
  const platform::ReadResult read = platform::ReadRegularFile(folder_, 1000);
  EXPECT_EQ(read.status, platform::Status::Failed(FileFailure::kNotRegular, EISDIR));
  EXPECT_TRUE(read.content.text().empty());
}

// A log is on only where a regular file stands; nothing else is created or changed.
TEST_F(FileWindowsTest, AppendingFileStaysClosedWithoutARegularFile) {
  const std::string missing = folder_ + "\\missing.log";
  const std::string folder = folder_ + "\\folder.log";
  fs::create_directory(folder);
  for (const std::string& path : {missing, folder}) {
    platform::AppendingFile file(path);
    EXPECT_FALSE(file.IsOpen()) << path;
    EXPECT_EQ(file.SizeAtOpening(), 0u) << path;
    file.Append("line\r\n");
    file.Truncate();
  }
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_empty(folder));
}

// Two openings of one log, as two requests hold it: every line lands whole at the end,
// in the order written, while others read the file; emptying it through one opening
// makes both go on from the start.
TEST_F(FileWindowsTest, AppendingFilesOnOneFileKeepTheirLinesWhole) {
  const std::string path = folder_ + "\\lm_log.txt";
  Write(path, "old\r\n");
  platform::AppendingFile first(path);
  platform::AppendingFile second(path);
  ASSERT_TRUE(first.IsOpen());
  ASSERT_TRUE(second.IsOpen());
  EXPECT_EQ(first.SizeAtOpening(), 5u);

  first.Append("first 1\r\n");
  second.Append("second 1\r\n");
  first.Append("first 2\r\n");
  EXPECT_EQ(testsupport::FileText(path), "old\r\nfirst 1\r\nsecond 1\r\nfirst 2\r\n");

  first.Truncate();
  second.Append("second 2\r\n");
  first.Append("first 3\r\n");
  EXPECT_EQ(testsupport::FileText(path), "second 2\r\nfirst 3\r\n");
}

// Lines appended at once from two openings on two threads: none is torn or lost.
TEST_F(FileWindowsTest, AppendingFilesWrittenAtOnceLoseNoLine) {
  const std::string path = folder_ + "\\video_net.log";
  Write(path, "");
  constexpr int kLines = 500;
  const std::string lines[] = {"a short line\r\n",
                               "a line of another length: " + std::string(100, 'x') + "\r\n"};
  std::vector<std::thread> writers;
  for (const std::string& line : lines) {
    writers.emplace_back([&path, &line] {
      platform::AppendingFile file(path);
      for (int count = 0; count < kLines; ++count) file.Append(line);
    });
  }
  for (std::thread& writer : writers) writer.join();

  const std::string written = testsupport::FileText(path).value_or("");
  EXPECT_EQ(written.size(), kLines * (lines[0].size() + lines[1].size()));
  int counts[2] = {0, 0};
  size_t start = 0;
  while (start < written.size()) {
    const size_t end = written.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "a torn last line";
    const std::string line = written.substr(start, end + 2 - start);
    if (line == lines[0]) {
      ++counts[0];
    } else if (line == lines[1]) {
      ++counts[1];
    } else {
      ADD_FAILURE() << "a torn line: " << line;
    }
    start = end + 2;
  }
  EXPECT_EQ(counts[0], kLines);
  EXPECT_EQ(counts[1], kLines);
}

// A stamp stays while the file is only read, and changes with each kind of write.
TEST_F(FileWindowsTest, StampsChangeWhenAFileIsRewritten) {
  const std::string path = folder_ + "\\page.htm";
  Write(path, "<p>320</p>");
  platform::FileStamp stamp = platform::StampOf(path);
  ASSERT_TRUE(stamp.exists);
  EXPECT_EQ(stamp.size, 10u);
  ASSERT_TRUE(testsupport::FileText(path).has_value());
  EXPECT_EQ(platform::StampOf(path), stamp);

  ASSERT_EQ(Replace(path, "<p>400</p>"), FileFailure::kNone);  // the same size
  EXPECT_NE(platform::StampOf(path), stamp);
  stamp = platform::StampOf(path);

  Write(path, "<p>4000</p>");  // rewritten in place
  EXPECT_NE(platform::StampOf(path), stamp);
  stamp = platform::StampOf(path);

  {
    platform::AppendingFile log(path);
    log.Append("\r\n");
  }
  EXPECT_NE(platform::StampOf(path), stamp);
  EXPECT_EQ(platform::StampOf(path).size, 13u);
}

// The programs name the configuration below their current folder with "\\" throughout.
TEST_F(FileWindowsTest, PathsAreJoinedWithBackslashes) {
  const fs::path previous = fs::current_path();
  fs::current_path(folder_);
  const std::string current = platform::CurrentDirectory();
  fs::current_path(previous);
  EXPECT_EQ(current, fs::path(folder_).make_preferred().string());
  EXPECT_EQ(current.find('/'), std::string::npos) << current;

  const struct {
    std::string directory;
    std::string expected;
  } cases[] = {
      {"C:\\inetpub\\scripts", "C:\\inetpub\\scripts\\ini\\stream.ini"},
      {"", "\\ini\\stream.ini"},
      {current, current + "\\ini\\stream.ini"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(platform::StreamIniPath(test.directory), test.expected)
        << "directory: " << test.directory;
  }
  fs::create_directory(folder_ + "\\ini");
  Write(platform::StreamIniPath(folder_), "[s]\r\n");
  EXPECT_EQ(testsupport::FileText(folder_ + "\\ini\\stream.ini"), "[s]\r\n");
}

}  // namespace
