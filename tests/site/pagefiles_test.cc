// The page files of a site folder and their order; what needs POSIX (links, FIFOs,
// permissions) is tested in pagefiles_posix_test.cc.

#include "site/pagefiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temporaryfolder.h"

namespace {

namespace fs = std::filesystem;

struct OrderCase {
  std::string left;
  std::string right;
  bool less;
};

// Letter case of Latin, Latin-1 and Cyrillic letters does not count; names equal but for
// it go by their bytes.
const OrderCase kOrderCases[] = {
    {"a.htm", "B.htm", true},
    {"B.htm", "a.htm", false},
    {"A.htm", "a.htm", true},
    {"a.htm", "A.htm", false},
    {"a.htm", "a.htm", false},
    // Punctuation between "Z" and "a" sorts before the letters, as after lower-casing.
    {"_x.htm", "a.htm", true},
    {"[x.htm", "A.htm", true},
    {"a.htm", "a.html", true},
    {"a.htm", "ab.htm", true},
    {"a b.htm", "a-b.htm", true},
    {"\xC3\xA4.htm",
     "\xC3\x84"
     "2.htm",
     true},                                                                   // ä.htm, Ä2.htm
    {"\xD0\x92\xD1\x85\xD0\xBE\xD0\xB4.htm", "\xD0\xB2\xD1\x85.htm", false},  // Вход, вх
    {"\xD0\x81\xD0\xB6.htm", "\xD1\x91\xD0\xBB.htm", true},                   // Ёж, ёл
    {"z.htm", "\xD0\xB0.htm", true},                                          // z, а
    // A byte that starts no character counts as U+FFFD, after the letters.
    {"\xFF.htm", "\xD1\x8F.htm", false},  // ?, я
};

TEST(PageFiles, OrderIgnoresLetterCase) {
  for (const OrderCase& order : kOrderCases) {
    EXPECT_EQ(PageNameLess(order.left, order.right), order.less)
        << order.left << " < " << order.right;
  }
}

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path) << bytes; }

// Regular files whose names end in .htm or .html in any letter case and that are not
// empty.
TEST(PageFiles, ListsTheNonEmptyPageFilesInOrder) {
  testsupport::TemporaryFolder folder;
  const fs::path root = folder.path();
  for (const char* name : {"b.HTM", "A.html", "c.htm", ".hidden.htm"}) Write(root / name, "<HTML>");
  Write(root / "empty.htm", "");
  Write(root / "page.htm.bak", "<HTML>");
  Write(root / "page.txt", "<HTML>");
  fs::create_directory(root / "folder.htm");

  EXPECT_EQ(PageFiles(root.string()),
            (std::vector<std::string>{".hidden.htm", "A.html", "b.HTM", "c.htm"}));
  EXPECT_EQ(PageFiles(root.string() + "/"), PageFiles(root.string()));
  EXPECT_EQ(PageFiles((root / "missing").string()), std::vector<std::string>());
}

// The entries named like pages that PageFiles leaves out for being no regular file: the
// ones a web server cannot serve, which an audit reports. Regular files, empty or not,
// and names of other endings are none of them.
TEST(PageFiles, IrregularEntriesAreThePageNamesThatAreNoRegularFiles) {
  testsupport::TemporaryFolder folder;
  const fs::path root = folder.path();
  Write(root / "c.htm", "<HTML>");
  Write(root / "empty.htm", "");
  fs::create_directory(root / "Folder.HTM");
  fs::create_directory(root / "folder.txt");

  EXPECT_EQ(IrregularPageEntries(root.string()), (std::vector<std::string>{"Folder.HTM"}));
  EXPECT_EQ(PageFiles(root.string()), (std::vector<std::string>{"c.htm"}));
  EXPECT_EQ(IrregularPageEntries((root / "missing").string()), std::vector<std::string>());
}

}  // namespace
