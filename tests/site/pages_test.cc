// Reading and writing the applets of the site's pages; what needs POSIX permissions is
// tested in pages_posix_test.cc.

#include "site/pages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "pagetext.h"
#include "site/binding.h"
#include "support/filetext.h"
#include "support/temporaryfolder.h"

namespace {

using testsupport::Escaped;

using testsupport::PageBytesOf;
using testsupport::Printable;
using testsupport::UnitsOf;
using namespace std::string_literals;

// Windows-1251 texts of the records.
const std::string kUnnamed = "\xC0\xEF\xEF\xEB\xE5\xF2";          // "Апплет"
const std::string kEntrance = "\xC2\xF5\xEE\xE4";                 // "Вход"
const std::string kYard = "\xC4\xE2\xEE\xF0";                     // "Двор"
const std::string kParking = "\xCF\xE0\xF0\xEA\xEE\xE2\xEA\xE0";  // "Парковка"

std::string Describe(const std::vector<PageApplet>& applets) {
  std::string text;
  for (const PageApplet& item : applets) {
    const TNodeApplet& applet = item.applet;
    text += "{" + Escaped(item.caption) + ": id " + std::to_string(applet.ElementId) + ", " +
            Escaped(applet.Server) + ", " + Escaped(applet.Sender) + ", " + Escaped(applet.Width) +
            "x" + Escaped(applet.Height) + ", switches " + std::to_string(applet.Statistic) +
            std::to_string(applet.FullScreen) + std::to_string(applet.AnonymousAccess) + "}\n";
  }
  return text;
}

struct ReadCase {
  const char* name;
  std::u16string page;
  std::vector<PageApplet> expected;
};

const ReadCase kReadCases[] = {
    {"applets of this system among others",
     u"<applet atype=zorivex width=320 height=240><param name=server value=10.0.0.1>"
     u"<param name=sender value=Вход><param name=statistic value=true>"
     u"<param name=is_full_screen value=TRUE><param name=is_anonymous_access value=true></applet>"
     u"<applet atype=zorivex name=Двор></applet>"
     u"<applet atype=ZORIVEX name=foreign></applet>"
     u"<applet name=untyped></applet>"
     u"<applet atype=\"zorivex\" name=\"\"></applet>",
     {
         {kUnnamed + "0", {0, "10.0.0.1", kEntrance, "320", "240", true, false, true}},
         {kYard, {1, "", "", "", "", false, false, false}},
         {kUnnamed + "1", {4, "", "", "", "", false, false, false}},
     }},
    {"the unnamed count starts again in every page",
     u"<APPLET atype=zorivex></APPLET><APPLET atype=zorivex name=Café></APPLET>",
     {
         {kUnnamed + "0", {0, "", "", "", "", false, false, false}},
         {"Caf?", {1, "", "", "", "", false, false, false}},
     }},
    {"no applet of this system", u"<APPLET atype=zorivex2></APPLET><p>text</p>", {}},
};

TEST(PagesTest, ReadsTheAppletsOfThisSystem) {
  testsupport::TemporaryFolder folder("pages_test.");
  for (const ReadCase& test : kReadCases) {
    const std::string path = folder / "page.htm";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << PageBytesOf(test.page);
    const std::optional<std::vector<PageApplet>> applets = ReadPageApplets(path);
    ASSERT_TRUE(applets.has_value()) << "case: " << test.name;
    EXPECT_EQ(Describe(*applets), Describe(test.expected)) << "case: " << test.name;
  }
  EXPECT_EQ(ReadPageApplets(folder / "absent.htm"), std::nullopt);
}

std::string Describe(const std::vector<AppletWriteProblem>& problems) {
  std::string text;
  for (const AppletWriteProblem& problem : problems) {
    const char* kind = problem.kind == AppletWriteProblemKind::kRefused ? "refused"
                       : problem.kind == AppletWriteProblemKind::kNotCarried
                           ? "not carried"
                           : "outside the encoding";
    text += "{" + Escaped(problem.caption) + ": " + problem.item + " = " + Escaped(problem.value) +
            ", " + kind + "}\n";
  }
  return text;
}

TEST(PagesTest, WritesTheFieldsThatChangedIntoTheItemsThePageCarries) {
  testsupport::TemporaryFolder folder("pages_test.");
  const std::string path = folder / "page.htm";
  const std::u16string foreign =
      u"<applet atype=other name=x><param name=server value=keep></applet>\r\n";
  std::ofstream(path, std::ios::binary) << PageBytesOf(
      u"\uFEFF<p>Café</p>\r\n"
      u"<applet atype=zorivex name=Café width=1 height=2><param name=server value=a>"
      u"<param name=sender value=b><param name=statistic value=TRUE>"
      u"<param name=is_full_screen value=true></applet>\r\n" +
      foreign +
      u"<applet atype=zorivex><param name=server value=s></applet>\r\n"
      u"<applet atype=zorivex name=\"\" width=5></applet>\r\n");
  std::vector<PageApplet> applets = ReadPageApplets(path).value();
  ASSERT_EQ(applets.size(), 3u);

  // The caption "Caf?" stays as read, so the page keeps its "é"; the switch read from
  // "TRUE" is false and stays "TRUE" while nobody changes it; the unnamed applets'
  // captions are not written. Items an element does not carry are reported, and so is a
  // value no quoting can hold; the page keeps its own values for those.
  applets[0].applet.Sender = "Camera A";
  applets[0].applet.Width = "640";
  applets[0].applet.Height = "1 \"'";
  applets[0].applet.AnonymousAccess = true;
  const std::string longServer = kEntrance + std::string(60, 'x');
  applets[1].caption = "named";
  applets[1].applet.Server = longServer;
  applets[1].applet.Sender = "cam";
  applets[2].applet.Width = "7";
  // A record whose element is no longer one of ours writes nothing.
  applets.push_back({"x", {1, "evil", "evil", "1", "1", true, true, true}});

  std::vector<AppletWriteProblem> problems;
  ASSERT_EQ(WritePageApplets(path, applets, &problems), platform::Status());
  EXPECT_EQ(Printable(UnitsOf(testsupport::FileText(path).value_or(""))),
            Printable(u"\uFEFF<p>Café</p>\r\n"
                      u"<applet atype=zorivex name=Café width=640 height=2><param name=server "
                      u"value=a><param name=sender value=\"Camera A\"><param name=statistic "
                      u"value=TRUE><param name=is_full_screen value=true></applet>\r\n" +
                      foreign + u"<applet atype=zorivex><param name=server value=Вход" +
                      std::u16string(60, u'x') +
                      u"></applet>\r\n"
                      u"<applet atype=zorivex name=\"\" width=7></applet>\r\n"));
  EXPECT_EQ(Describe(problems),
            "{Caf?: is_anonymous_access = true, not carried}\n"
            "{Caf?: height = 1 \"', refused}\n"
            "{named: name = named, not carried}\n"
            "{named: sender = cam, not carried}\n");

  // A caption edited to an empty text is saved as an empty name and reads back as an
  // unnamed applet, counted before the others.
  applets[0].caption = "";
  ASSERT_EQ(WritePageApplets(path, applets), platform::Status());
  const std::vector<PageApplet> reread = ReadPageApplets(path).value();
  ASSERT_EQ(reread.size(), 3u);
  EXPECT_EQ(reread[0].caption, kUnnamed + "0");
  EXPECT_EQ(reread[0].applet.Width, "640");  // the attribute after the empty name
  EXPECT_EQ(reread[1].caption, kUnnamed + "1");
  EXPECT_EQ(reread[1].applet.Server, longServer);
}

TEST(PagesTest, ReportsAPageThatCannotBeRead) {
  testsupport::TemporaryFolder folder("pages_test.");
  const std::vector<PageApplet> applets = {{"x", {0, "s", "c", "1", "2", true, true, true}}};
  EXPECT_EQ(WritePageApplets(folder / "absent.htm", applets).failure(),
            platform::FileFailure::kMissing);
  EXPECT_FALSE(std::filesystem::exists(folder / "absent.htm"));
  std::filesystem::create_directory(folder / "folder.htm");
  EXPECT_EQ(WritePageApplets(folder / "folder.htm", applets).failure(),
            platform::FileFailure::kNotRegular);
  EXPECT_TRUE(std::filesystem::is_empty(folder / "folder.htm"));
}

struct ExistsCase {
  const char* address;
  const char* camera;
  bool serverExists;
  bool cameraExists;
};

TEST(PagesTest, FindsServersAndCamerasByExactText) {
  const std::vector<TConfServer> servers = {
      {"10.0.0.1", "", "", {"Gate", "Yard"}},
      {"cams.example", "", "", {}},
      {"10.0.0.1", "", "", {"Parking"}},  // a second server of the same address
  };
  const ExistsCase cases[] = {
      {"10.0.0.1", "Gate", true, true},      {"10.0.0.1", "Parking", true, true},
      {"10.0.0.1", "gate", true, false},     {"CAMS.example", "", false, false},
      {"cams.example", "Gate", true, false}, {"", "", false, false},
      {"10.0.0.2", "Gate", false, false},
  };
  for (const ExistsCase& test : cases) {
    EXPECT_EQ(ServerExists(servers, test.address), test.serverExists)
        << "address: " << test.address;
    EXPECT_EQ(CameraExists(servers, test.address, test.camera), test.cameraExists)
        << "address: " << test.address << ", camera: " << test.camera;
  }
}

}  // namespace
