#include "configurator/sitedocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "support/filetext.h"
#include "support/temporaryfolder.h"

namespace {

namespace fs = std::filesystem;

// "Камера1", "Камера2", ... in Windows-1251.
std::string Camera(int number) { return "\xCA\xE0\xEC\xE5\xF0\xE0" + std::to_string(number); }

// An applet element of ours with `params` (name/value pairs) and its switches off.
std::string Applet(const std::string& name, const std::string& width,
                   const std::vector<std::pair<std::string, std::string>>& params) {
  std::string element = "<applet atype=\"zorivex\"";
  if (!name.empty()) element += " name=\"" + name + "\"";
  element += " width=\"" + width + "\" height=\"240\">\n";
  for (const auto& [key, value] : params) {
    element += "  <param name=\"" + key + "\" value=\"" + value + "\">\n";
  }
  for (const char* key : {"statistic", "is_full_screen", "is_anonymous_access"}) {
    element += "  <param name=\"" + std::string(key) + "\" value=\"false\">\n";
  }
  return element + "</applet>\n";
}

const std::string kHall = Applet("Hall", "320", {{"server", "127.0.0.1"}, {"sender", "Gate"}});
const std::string kYard = Applet("Yard", "352", {{"server", "127.0.0.1"}, {"sender", "Roof"}});
const std::string kStore = Applet("Store", "176", {});
const std::string kForeign = Applet("Foreign", "100", {{"server", "192.0.2.1"}});

const std::string kStreamIni =
    "[127.0.0.1]\r\nLogin=guest\r\nPassword=secret\r\nsender0=Gate\r\nsender1=Roof\r\n"
    "[192.0.2.10]\r\nsender0=Store\r\n";

// The report on the file at `path`; fails the test when there is none.
FileSaveReport ReportOn(const SaveReport& report, const std::string& path) {
  for (const FileSaveReport& file : report.files) {
    if (file.path == path) return file;
  }
  ADD_FAILURE() << "no report on " << path;
  return {};
}

// A site on disk: a web root with pages and a configuration folder with stream.ini, and
// a document loaded from it.
class SiteDocumentTest : public ::testing::Test {
 protected:
  SiteDocumentTest() {
    fs::create_directories(root_ / "www");
    fs::create_directories(root_ / "config/ini");
    Write("config/ini/stream.ini", kStreamIni);
    Write("www/a.htm", "<html><body>\n" + kHall + kYard + "</body></html>\n");
    Write("www/b.htm", "<html><body>\n" + kStore + "</body></html>\n");
  }

  void Write(const std::string& name, const std::string& content) {
    ASSERT_TRUE(platform::ReplaceFile((root_ / name).string(), content).ok()) << name;
  }
  std::string Read(const std::string& name) {
    return testsupport::FileText((root_ / name).string()).value_or("<missing>");
  }
  SiteDocument& Load(const std::vector<std::string>& remembered = {}) {
    document_.LoadServers();
    document_.LoadPages(remembered);
    document_.SetUnsavedObserver([this](bool unsaved) { told_.push_back(unsaved); });
    return document_;
  }

  testsupport::TemporaryFolder temporary_{"sitedocument_test."};
  const fs::path root_ = temporary_.path();
  SiteDocument document_{(root_ / "www").string(), (root_ / "config").string()};
  std::vector<bool> told_;  // what the unsaved observer was told, in order
};

TEST_F(SiteDocumentTest, LoadsServersPagesAndRememberedPagesStillThere) {
  Write("elsewhere.htm", "<p>" + kForeign);
  SiteDocument& document =
      Load({(root_ / "elsewhere.htm").string(), (root_ / "gone.htm").string()});
  ASSERT_EQ(document.servers().size(), 2u);
  EXPECT_EQ(document.servers()[0].Senders, (std::vector<std::string>{"Gate", "Roof"}));
  ASSERT_EQ(document.pages().size(), 3u);
  EXPECT_EQ(document.pages()[0].path, (root_ / "www/a.htm").string());
  EXPECT_EQ(document.pages()[0].applets.size(), 2u);
  EXPECT_EQ(document.pages()[2].origin, PageOrigin::kAdded);
  EXPECT_EQ(document.PagesToRemember(),
            std::vector<std::string>{(root_ / "elsewhere.htm").string()});
  EXPECT_FALSE(document.HasUnsavedChanges());
  EXPECT_EQ(document.BindingOf({0, 1}), Binding::kBound);
  EXPECT_EQ(document.AccountOf("127.0.0.1"), ServerAccount::kComplete);
  EXPECT_EQ(document.AccountOf("192.0.2.10"), ServerAccount::kIncomplete);
  EXPECT_EQ(document.AccountOf("192.0.2.99"), ServerAccount::kUnknownServer);
}

// A new camera takes the first "Камера<n>" its server lacks, n from 1, whatever other
// servers hold; a new server the first "server<n>" no server holds in any letter case.
TEST_F(SiteDocumentTest, NamesNewServersAndCamerasApart) {
  SiteDocument& document = Load();
  EXPECT_EQ(document.NextServerName(), "server1");
  EXPECT_EQ(document.NextCameraName(0), Camera(1));
  document.AddCamera(0, Camera(1));
  document.AddCamera(0, Camera(3));
  EXPECT_EQ(document.NextCameraName(0), Camera(2));
  document.AddServer("SERVER1");
  const size_t added = document.AddServer("server3");
  EXPECT_EQ(document.NextServerName(), "server2");
  EXPECT_EQ(document.NextCameraName(added), Camera(1));
  document.AddServer(document.NextServerName());
  EXPECT_EQ(document.NextServerName(), "server4");
}

TEST_F(SiteDocumentTest, ChecksNamesAsStreamIniComparesThem) {
  SiteDocument& document = Load();
  const struct {
    size_t server, camera;
    bool isServer;
    std::string name;
    NameCheck expected;
  } cases[] = {
      {0, 0, true, "192.0.2.10", NameCheck::kDuplicateServer},
      {1, 0, true, "127.0.0.1", NameCheck::kDuplicateServer},
      {0, 0, true, "127.0.0.1", NameCheck::kAccepted},  // its own address
      {0, 0, false, "Roof", NameCheck::kDuplicateCamera},
      {0, 0, false, "roof", NameCheck::kAccepted},   // cameras count letter case
      {0, 0, false, "Store", NameCheck::kAccepted},  // another server's camera
      // Blanks only make no section and no camera stream.ini could hold.
      {0, 0, true, "", NameCheck::kEmpty},
      {0, 0, true, " \t ", NameCheck::kEmpty},
      {0, 0, false, "", NameCheck::kEmpty},
      {1, 0, false, "  ", NameCheck::kEmpty},
      {0, 0, false, " Roof2", NameCheck::kAccepted},  // blanks around are another rule
  };
  for (const auto& test : cases) {
    const NameCheck check = test.isServer
                                ? document.CheckServerAddress(test.server, test.name)
                                : document.CheckCameraName(test.server, test.camera, test.name);
    EXPECT_EQ(check, test.expected) << test.name;
  }
}

// Renames hand back the applets bound to the old name; deletes those no longer bound.
TEST_F(SiteDocumentTest, RenamesAndDeletesReturnTheAppletsThatFollow) {
  Write("config/ini/stream.ini", kStreamIni + "[127.0.0.1:80]\r\nsender0=Roof\r\n");
  SiteDocument& document = Load();
  using Addresses = std::vector<AppletAddress>;
  EXPECT_EQ(document.RenameCamera(0, 0, "Entrance"), (Addresses{{0, 0}}));
  EXPECT_EQ(document.BindingOf({0, 0}), Binding::kUnknownCamera);
  document.SetCameraOf({{0, 0}}, "Entrance");
  EXPECT_EQ(document.BindingOf({0, 0}), Binding::kBound);

  EXPECT_EQ(document.RenameServer(0, "10.0.0.1"), (Addresses{{0, 0}, {0, 1}}));
  document.SetServerOf({{0, 0}, {0, 1}}, "10.0.0.1");
  EXPECT_EQ(document.DeleteCamera(0, 1), (Addresses{{0, 1}}));
  // Yard names the deleted server still, without a camera it holds.
  EXPECT_EQ(document.DeleteServer(0), (Addresses{{0, 0}, {0, 1}}));
  document.Unbind(Addresses{{0, 0}});
  EXPECT_EQ(document.applet({0, 0}).applet.Server, "");
  EXPECT_EQ(document.servers().size(), 2u);
}

// The observer hears of each change of state once: not of a second change, and again
// when the document is back as loaded.
TEST_F(SiteDocumentTest, TellsOnceWhenUnsavedChangesComeAndGo) {
  SiteDocument& document = Load();
  TNodeApplet hall = document.applet({0, 0}).applet;
  const TNodeApplet loaded = hall;
  hall.Statistic = true;
  document.SetApplet({0, 0}, hall);
  hall.Width = "400";
  document.SetApplet({0, 0}, hall);
  EXPECT_EQ(told_, std::vector<bool>{true});
  document.SetApplet({0, 0}, loaded);
  EXPECT_EQ(told_, (std::vector<bool>{true, false}));
  document.RenameApplet({0, 0}, "Hall");             // the same caption
  document.AddPage((root_ / "www/b.htm").string());  // listed already
  EXPECT_EQ(told_, (std::vector<bool>{true, false}));
}

TEST_F(SiteDocumentTest, SavesOnlyFilesTheWindowChanged) {
  SiteDocument& document = Load();
  const std::string before = Read("www/b.htm");
  TNodeApplet hall = document.applet({0, 0}).applet;
  hall.FullScreen = true;
  document.SetApplet({0, 0}, hall);
  const SaveReport report = document.Save({});
  ASSERT_EQ(report.files.size(), 3u);  // stream.ini and both pages
  EXPECT_EQ(report.files[0].outcome, SaveOutcome::kUnchanged);
  EXPECT_EQ(report.files[1].outcome, SaveOutcome::kWritten);
  EXPECT_EQ(report.files[2].outcome, SaveOutcome::kUnchanged);
  EXPECT_TRUE(report.Complete());
  EXPECT_EQ(Read("www/b.htm"), before);
  EXPECT_EQ(Read("config/ini/stream.ini"), kStreamIni);
  EXPECT_NE(Read("www/a.htm").find("is_full_screen\" value=\"true"), std::string::npos);
  EXPECT_FALSE(document.HasUnsavedChanges());
}

// Another program changed Hall's width, added a paragraph and a server while the window
// set Yard to full screen: the save keeps all of it.
TEST_F(SiteDocumentTest, KeepsWhatAnotherProgramWroteMeanwhile) {
  SiteDocument& document = Load();
  TNodeApplet yard = document.applet({0, 1}).applet;
  yard.FullScreen = true;
  document.SetApplet({0, 1}, yard);
  document.AddCamera(1, "Dock");
  const std::string hall400 = Applet("Hall", "400", {{"server", "127.0.0.1"}, {"sender", "Gate"}});
  Write("www/a.htm", "<html><body>\n<p>New paragraph</p>\n" + hall400 + kYard + "</body></html>\n");
  Write("config/ini/stream.ini", kStreamIni + "[192.0.2.20]\r\nsender0=Dock\r\n");

  const SaveReport report = document.Save({});
  EXPECT_TRUE(report.Complete());
  const std::string page = Read("www/a.htm");
  EXPECT_NE(page.find("<p>New paragraph</p>"), std::string::npos);
  EXPECT_NE(page.find("name=\"Hall\" width=\"400\""), std::string::npos);
  EXPECT_NE(page.find("is_full_screen\" value=\"true"), std::string::npos);
  EXPECT_EQ(document.applet({0, 0}).applet.Width, "400");
  const std::string ini = Read("config/ini/stream.ini");
  EXPECT_NE(ini.find("[192.0.2.20]"), std::string::npos);
  EXPECT_NE(ini.find("sender1=Dock"), std::string::npos);  // the window's camera of 192.0.2.10
  EXPECT_EQ(document.servers().size(), 3u);
}

// A foreign applet inserted above: the window's change goes to Yard's element, found by
// its name, and Store is left as it is.
TEST_F(SiteDocumentTest, FindsAppletsByNameWhenThePageGainedOne) {
  Write("www/a.htm", "<html><body>\n" + kYard + kStore + "</body></html>\n");
  SiteDocument& document = Load();
  TNodeApplet yard = document.applet({0, 0}).applet;
  yard.Statistic = true;
  document.SetApplet({0, 0}, yard);
  Write("www/a.htm", "<html><body>\n" + kForeign + kYard + kStore + "</body></html>\n");

  EXPECT_TRUE(document.Save({}).Complete());
  const std::string yardWritten =
      "<applet atype=\"zorivex\" name=\"Yard\" width=\"352\" height=\"240\">\n"
      "  <param name=\"server\" value=\"127.0.0.1\">\n  <param name=\"sender\" value=\"Roof\">\n"
      "  <param name=\"statistic\" value=\"true\">";
  const std::string page = Read("www/a.htm");
  EXPECT_NE(page.find(kForeign + yardWritten), std::string::npos) << page;
  EXPECT_NE(page.find(kStore), std::string::npos) << page;
  ASSERT_EQ(document.pages()[0].applets.size(), 3u);
  EXPECT_TRUE(document.applet({0, 1}).applet.Statistic);
}

// Both changed Hall's width: one question before anything is written names the page,
// the applet, the field and both values; the answer decides, and Отмена writes nothing,
// stream.ini included.
TEST_F(SiteDocumentTest, AsksAboutAFieldChangedOnBothSides) {
  const std::string hall400 = Applet("Hall", "400", {{"server", "127.0.0.1"}, {"sender", "Gate"}});
  const std::string page400 = "<html><body>\n" + hall400 + kYard + "</body></html>\n";
  const struct {
    PageConflictAnswer answer;
    SaveOutcome outcome;
    const char* widthOnDisk;
    const char* widthShown;
  } cases[] = {
      {PageConflictAnswer::kPage, SaveOutcome::kWritten, "400", "400"},
      {PageConflictAnswer::kWindow, SaveOutcome::kWritten, "500", "500"},
      {PageConflictAnswer::kCancel, SaveOutcome::kCancelled, "400", "500"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.answer));
    Write("www/a.htm", "<html><body>\n" + kHall + kYard + "</body></html>\n");
    Write("config/ini/stream.ini", kStreamIni);
    SiteDocument document((root_ / "www").string(), (root_ / "config").string());
    document.LoadServers();
    document.LoadPages({});
    TNodeApplet hall = document.applet({0, 0}).applet;
    hall.Width = "500";
    hall.FullScreen = true;
    document.SetApplet({0, 0}, hall);
    document.AddCamera(1, "Dock");
    Write("www/a.htm", page400);

    std::vector<PageConflicts> asked;
    const SaveReport report = document.Save({.decidePages = [&](const auto& conflicts) {
      asked = conflicts;
      return test.answer;
    }});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].path, (root_ / "www/a.htm").string());
    EXPECT_EQ(asked[0].conflicts,
              (std::vector<AppletConflict>{{"Hall", AppletField::kWidth, "400", "500"}}));
    const FileSaveReport page = ReportOn(report, (root_ / "www/a.htm").string());
    EXPECT_EQ(page.outcome, test.outcome);
    const std::string onDisk = Read("www/a.htm");
    EXPECT_NE(onDisk.find("width=\"" + std::string(test.widthOnDisk) + "\""), std::string::npos);
    EXPECT_EQ(document.applet({0, 0}).applet.Width, test.widthShown);
    // The rest of the window's changes go with the answer: all of them, or none.
    const bool written = test.answer != PageConflictAnswer::kCancel;
    EXPECT_EQ(onDisk.find("is_full_screen\" value=\"true") != std::string::npos, written);
    EXPECT_EQ(Read("config/ini/stream.ini").find("Dock") != std::string::npos, written);
    EXPECT_EQ(document.HasUnsavedChanges(), !written);
  }
}

// When stream.ini's changes cannot be written, the pages whose applets would name what
// only those changes hold stay as they are; the other pages are written. Each case starts
// from the loaded site and makes one page change besides a change of stream.ini.
TEST_F(SiteDocumentTest, HoldsBackPagesThatNeedServersNotSaved) {
  using Edit = std::function<void(SiteDocument&)>;
  const struct {
    const char* name;
    Edit edit;
    SaveOutcome pageOutcome;
  } cases[] = {
      {"applets followed a renamed camera",
       [](SiteDocument& document) {
         const std::vector<AppletAddress> bound = document.RenameCamera(0, 0, "Entrance");
         document.SetCameraOf(bound, "Entrance");
       },
       SaveOutcome::kHeldBack},
      {"an applet bound to an added camera",
       [](SiteDocument& document) {
         document.AddCamera(0, "Porch");
         document.Bind({0, 1}, "127.0.0.1", "Porch");
       },
       SaveOutcome::kHeldBack},
      {"an applet bound to an added server",
       [](SiteDocument& document) {
         const size_t server = document.AddServer("10.9.9.9");
         document.AddCamera(server, "Dock");
         document.Bind({0, 0}, "10.9.9.9", "Dock");
       },
       SaveOutcome::kHeldBack},
      {"an applet unbound needs nothing of stream.ini",
       [](SiteDocument& document) {
         document.AddCamera(1, "Dock");
         document.Unbind(AppletAddress{0, 0});
       },
       SaveOutcome::kWritten},
      {"a size needs nothing of stream.ini",
       [](SiteDocument& document) {
         document.AddCamera(1, "Dock");
         TNodeApplet hall = document.applet({0, 0}).applet;
         hall.Width = "640";
         document.SetApplet({0, 0}, hall);
       },
       SaveOutcome::kWritten},
  };
  const std::string page = "<html><body>\n" + kHall + kYard + "</body></html>\n";
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    fs::remove_all(root_ / "config");
    fs::create_directories(root_ / "config/ini");
    Write("config/ini/stream.ini", kStreamIni);
    Write("www/a.htm", page);
    SiteDocument document((root_ / "www").string(), (root_ / "config").string());
    document.LoadServers();
    document.LoadPages({});
    test.edit(document);
    // A configuration folder where nothing can be written: ini is a file now.
    fs::remove_all(root_ / "config/ini");
    Write("config/ini", "not a folder");

    const SaveReport report = document.Save({});
    EXPECT_EQ(report.files[0].outcome, SaveOutcome::kFailed);
    EXPECT_EQ(ReportOn(report, (root_ / "www/a.htm").string()).outcome, test.pageOutcome);
    EXPECT_EQ(Read("www/a.htm") == page, test.pageOutcome == SaveOutcome::kHeldBack);
    EXPECT_FALSE(report.Complete());
    EXPECT_TRUE(document.HasUnsavedChanges());
  }
  fs::remove(root_ / "config/ini");
}

// The window renamed a bound camera and let its applets follow; another program renamed
// it otherwise in stream.ini and the page. Перезаписать takes the applets along: the page
// names the camera stream.ini now holds, without a second question.
TEST_F(SiteDocumentTest, OverwritingARenameTakesTheAppletsAlong) {
  SiteDocument& document = Load();
  const std::vector<AppletAddress> bound = document.RenameCamera(0, 0, "Entrance");
  document.SetCameraOf(bound, "Entrance");
  Write("config/ini/stream.ini",
        "[127.0.0.1]\r\nLogin=guest\r\nPassword=secret\r\nsender0=Porch\r\nsender1=Roof\r\n"
        "[192.0.2.10]\r\nsender0=Store\r\n");
  const std::string porch = Applet("Hall", "320", {{"server", "127.0.0.1"}, {"sender", "Porch"}});
  Write("www/a.htm", "<html><body>\n" + porch + kYard + "</body></html>\n");

  int pageQuestions = 0;
  const SaveReport report = document.Save({.overwriteServers = [](const auto&) { return true; },
                                           .decidePages =
                                               [&](const auto&) {
                                                 ++pageQuestions;
                                                 return PageConflictAnswer::kPage;
                                               }});
  EXPECT_TRUE(report.Complete());
  EXPECT_EQ(pageQuestions, 0);
  EXPECT_NE(Read("config/ini/stream.ini").find("sender0=Entrance"), std::string::npos);
  EXPECT_NE(Read("www/a.htm").find("value=\"Entrance\""), std::string::npos);
  EXPECT_EQ(document.BindingOf({0, 0}), Binding::kBound);
  const FileSaveReport page = ReportOn(report, (root_ / "www/a.htm").string());
  ASSERT_EQ(page.followedBindings.size(), 1u);
  EXPECT_EQ(page.followedBindings[0].pageValue, "Porch");
}

// stream.ini changed on both sides: the question decides, and Отмена writes nothing at
// all, pages included.
TEST_F(SiteDocumentTest, AsksBeforeOverwritingAServerChangedOutside) {
  for (const bool overwrite : {false, true}) {
    SCOPED_TRACE(overwrite ? "Перезаписать" : "Отмена");
    Write("config/ini/stream.ini", kStreamIni);
    SiteDocument document((root_ / "www").string(), (root_ / "config").string());
    document.LoadServers();
    document.LoadPages({});
    document.RenameCamera(0, 1, "Roof2");
    document.RenameApplet({0, 0}, "Hall2");
    const std::string outside = "[127.0.0.1]\r\nsender0=Gate\r\nsender1=Chimney\r\n";
    Write("config/ini/stream.ini", outside);
    const std::string page = Read("www/a.htm");

    int asked = 0;
    const SaveReport report =
        document.Save({.overwriteServers = [&](const std::vector<ServerConflict>& conflicts) {
          ++asked;
          EXPECT_FALSE(conflicts.empty());
          return overwrite;
        }});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReportOn(report, (root_ / "www/a.htm").string()).outcome,
              overwrite ? SaveOutcome::kWritten : SaveOutcome::kCancelled);
    if (!overwrite) {
      EXPECT_EQ(Read("config/ini/stream.ini"), outside);
      EXPECT_EQ(Read("www/a.htm"), page);
      EXPECT_TRUE(document.HasUnsavedChanges());
    } else {
      EXPECT_NE(Read("config/ini/stream.ini").find("sender1=Roof2"), std::string::npos);
      EXPECT_NE(Read("www/a.htm").find("Hall2"), std::string::npos);
    }
    Write("www/a.htm", page);
  }
}

// A file the window holds no change for is read again; one it holds changes for is
// reported once and left for the save; the document's own saves are no outside change.
TEST_F(SiteDocumentTest, ReadsAgainWhatChangedOutside) {
  SiteDocument& document = Load();
  TNodeApplet hall = document.applet({0, 0}).applet;
  hall.Statistic = true;
  document.SetApplet({0, 0}, hall);
  EXPECT_TRUE(document.CheckOutsideChanges().empty());

  Write("www/a.htm", "<html><body>\n" + kYard + "</body></html>\n");
  Write("www/b.htm", "<html><body>\n" + kStore + kForeign + "</body></html>\n");
  Write("config/ini/stream.ini", kStreamIni + "[192.0.2.20]\r\n");
  const std::vector<OutsideChange> expected = {
      {(root_ / "config/ini/stream.ini").string(), std::nullopt, OutsideChange::Kind::kReread},
      {(root_ / "www/a.htm").string(), 0, OutsideChange::Kind::kKeptForMerge},
      {(root_ / "www/b.htm").string(), 1, OutsideChange::Kind::kReread},
  };
  EXPECT_EQ(document.CheckOutsideChanges(), expected);
  EXPECT_EQ(document.servers().size(), 3u);
  EXPECT_EQ(document.pages()[1].applets.size(), 2u);
  EXPECT_TRUE(document.applet({0, 0}).applet.Statistic);
  EXPECT_TRUE(document.CheckOutsideChanges().empty());  // told once

  document.Save({});
  EXPECT_TRUE(document.CheckOutsideChanges().empty());
}

// While the window holds changes of its own, stream.ini changed outside is told once,
// however often it is looked at or changed again; after a save it is news again.
TEST_F(SiteDocumentTest, TellsStreamIniChangedOutsideOnceWhileHoldingChanges) {
  SiteDocument& document = Load();
  document.AddCamera(0, Camera(1));
  const std::vector<OutsideChange> kept = {{(root_ / "config/ini/stream.ini").string(),
                                            std::nullopt, OutsideChange::Kind::kKeptForMerge}};
  Write("config/ini/stream.ini", kStreamIni + "[192.0.2.20]\r\n");
  EXPECT_EQ(document.CheckOutsideChanges(), kept);
  EXPECT_TRUE(document.CheckOutsideChanges().empty());
  Write("config/ini/stream.ini", kStreamIni + "[192.0.2.30]\r\n");
  EXPECT_TRUE(document.CheckOutsideChanges().empty());

  ASSERT_TRUE(document.Save({}).Complete());
  document.AddCamera(0, Camera(2));
  Write("config/ini/stream.ini", kStreamIni);
  EXPECT_EQ(document.CheckOutsideChanges(), kept);
  EXPECT_TRUE(document.CheckOutsideChanges().empty());
}

// A page from elsewhere is remembered once a save went through with it, and forgotten
// once a save went through without it.
TEST_F(SiteDocumentTest, RemembersAddedPagesOnlyOnceSaved) {
  Write("elsewhere.htm", "<p>" + kForeign);
  SiteDocument& document = Load();
  const std::string elsewhere = (root_ / "elsewhere.htm").string();
  EXPECT_EQ(document.AddPage(elsewhere), SiteDocument::PageAddition::kAdded);
  EXPECT_EQ(document.AddPage(elsewhere), SiteDocument::PageAddition::kAlreadyListed);
  EXPECT_TRUE(document.HasUnsavedChanges());
  EXPECT_TRUE(document.PagesToRemember().empty());
  EXPECT_TRUE(document.Save({}).Complete());
  EXPECT_EQ(document.PagesToRemember(), std::vector<std::string>{elsewhere});
  EXPECT_FALSE(document.HasUnsavedChanges());

  document.RemovePage(*document.FindPage(elsewhere));
  EXPECT_TRUE(document.HasUnsavedChanges());
  document.Save({});
  EXPECT_TRUE(document.PagesToRemember().empty());
  EXPECT_EQ(told_, (std::vector<bool>{true, false, true, false}));
}

TEST_F(SiteDocumentTest, ReportsAPageThatCannotBeWritten) {
  SiteDocument& document = Load();
  document.RenameApplet({1, 0}, "Store2");
  fs::remove(root_ / "www/b.htm");
  fs::create_directory(root_ / "www/b.htm");
  const SaveReport report = document.Save({});
  const FileSaveReport page = ReportOn(report, (root_ / "www/b.htm").string());
  EXPECT_EQ(page.outcome, SaveOutcome::kFailed);
  EXPECT_EQ(page.status.failure(), platform::FileFailure::kNotRegular);
  EXPECT_FALSE(report.Complete());
  EXPECT_TRUE(document.HasUnsavedChanges());
}

// A page deleted by another program stays listed with the window's changes, marked; a
// save skips it and still goes through; it is read again once it is back.
TEST_F(SiteDocumentTest, KeepsADeletedPageListedAndSkipsIt) {
  SiteDocument& document = Load();
  document.RenameApplet({1, 0}, "Store2");
  const std::string page = Read("www/b.htm");
  fs::remove(root_ / "www/b.htm");
  const std::string path = (root_ / "www/b.htm").string();
  EXPECT_EQ(document.CheckOutsideChanges(),
            (std::vector<OutsideChange>{{path, 1, OutsideChange::Kind::kDeleted}}));
  EXPECT_TRUE(document.CheckOutsideChanges().empty());  // told once
  EXPECT_TRUE(document.pages()[1].deleted);
  EXPECT_EQ(document.applet({1, 0}).caption, "Store2");
  EXPECT_FALSE(document.HasUnsavedChanges());

  const SaveReport report = document.Save({});
  EXPECT_EQ(ReportOn(report, path).outcome, SaveOutcome::kDeleted);
  EXPECT_TRUE(report.Complete());
  EXPECT_FALSE(fs::exists(path));

  Write("www/b.htm", page);
  EXPECT_EQ(document.CheckOutsideChanges(),
            (std::vector<OutsideChange>{{path, 1, OutsideChange::Kind::kKeptForMerge}}));
  EXPECT_FALSE(document.pages()[1].deleted);
  EXPECT_TRUE(document.HasUnsavedChanges());
}

// A page created in the web root while the window is open joins the list at its end; a
// page the window took off the list stays off.
TEST_F(SiteDocumentTest, ListsPagesCreatedMeanwhile) {
  SiteDocument& document = Load();
  document.RemovePage(1);
  Write("www/0.htm", "<html><body>\n" + kForeign + "</body></html>\n");
  const std::string path = (root_ / "www/0.htm").string();
  EXPECT_EQ(document.CheckOutsideChanges(),
            (std::vector<OutsideChange>{{path, 1, OutsideChange::Kind::kAppeared}}));
  ASSERT_EQ(document.pages().size(), 2u);
  EXPECT_EQ(document.pages()[1].applets.size(), 1u);
  EXPECT_TRUE(document.CheckOutsideChanges().empty());
}

}  // namespace
