// The page files of a site folder where POSIX puts more than files and folders in it:
// symbolic links, FIFOs, devices, and files nobody may read.

#include "site/pagefiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temporaryfolder.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path) << bytes; }

// Regular files (links followed) whose names end in .htm or .html in any letter case and
// that are not empty; readable or not.
TEST(PageFiles, ListsLinkedAndClosedPageFilesButNoFifos) {
  testsupport::TemporaryFolder folder;
  const fs::path root = folder.path();
  for (const char* name : {"b.HTM", "A.html", "c.htm", ".hidden.htm", "closed.htm"}) {
    Write(root / name, "<HTML>");
  }
  ::chmod((root / "closed.htm").c_str(), 0);
  Write(root / "empty.htm", "");
  Write(root / "page.htm.bak", "<HTML>");
  Write(root / "page.txt", "<HTML>");
  fs::create_directory(root / "folder.htm");
  fs::create_symlink("c.htm", root / "link.htm");
  fs::create_symlink("gone.htm", root / "broken.htm");
  ::mkfifo((root / "fifo.htm").c_str(), 0600);

  EXPECT_EQ(PageFiles(root.string()),
            (std::vector<std::string>{".hidden.htm", "A.html", "b.HTM", "c.htm", "closed.htm",
                                      "link.htm"}));
  EXPECT_EQ(PageFiles(root.string() + "/"), PageFiles(root.string()));
  EXPECT_EQ(PageFiles((root / "missing").string()), std::vector<std::string>());
}

// The entries named like pages that PageFiles leaves out for being no regular file: the
// ones a web server cannot serve, which an audit reports. Regular files, empty or closed,
// and names of other endings are none of them.
TEST(PageFiles, IrregularEntriesIncludeBrokenLinksDevicesAndFifos) {
  testsupport::TemporaryFolder folder;
  const fs::path root = folder.path();
  Write(root / "c.htm", "<HTML>");
  Write(root / "closed.htm", "<HTML>");
  ::chmod((root / "closed.htm").c_str(), 0);
  Write(root / "empty.htm", "");
  fs::create_directory(root / "Folder.HTM");
  fs::create_directory(root / "folder.txt");
  fs::create_symlink("c.htm", root / "link.htm");
  fs::create_symlink("gone.htm", root / "broken.htm");
  fs::create_symlink("loop.html", root / "loop.html");
  fs::create_symlink("/dev/null", root / "device.htm");
  ::mkfifo((root / "fifo.htm").c_str(), 0600);
  ::mkfifo((root / "fifo.txt").c_str(), 0600);

  EXPECT_EQ(IrregularPageEntries(root.string()),
            (std::vector<std::string>{"broken.htm", "device.htm", "fifo.htm", "Folder.HTM",
                                      "loop.html"}));
  EXPECT_EQ(PageFiles(root.string()),
            (std::vector<std::string>{"c.htm", "closed.htm", "link.htm"}));
  EXPECT_EQ(IrregularPageEntries((root / "missing").string()), std::vector<std::string>());
}

}  // namespace
