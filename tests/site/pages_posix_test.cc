// Writing the applets of a page that POSIX permissions keep from being written.

#include "site/pages.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pagetext.h"
#include "support/filetext.h"
#include "support/runasnobody.h"
#include "support/temporaryfolder.h"

namespace {

using testsupport::PageBytesOf;

TEST(PagesTest, ReportsAPageThatCannotBeReadOrWritten) {
  testsupport::TemporaryFolder folder("pages_test.");
  const std::vector<PageApplet> applets = {{"x", {0, "s", "c", "1", "2", true, true, true}}};
  EXPECT_EQ(WritePageApplets(folder / "absent.htm", applets).failure(),
            platform::FileFailure::kMissing);
  EXPECT_FALSE(std::filesystem::exists(folder / "absent.htm"));

  const std::string path = folder / "page.htm";
  const std::string page = PageBytesOf(u"<APPLET atype=zorivex name=a></APPLET>");
  const int failedStep = testsupport::RunAsNobody(folder.path().string(), [&] {
    std::ofstream(path, std::ios::binary) << page;
    ::chmod(path.c_str(), 0444);
    if (WritePageApplets(path, applets).failure() != platform::FileFailure::kCannotWrite) return 1;
    if (testsupport::FileText(path) != page) return 2;
    return 0;
  });
  EXPECT_EQ(failedStep, 0) << "the step that failed (100 and up: the test could not set up)";
}

}  // namespace
