// lmsite run as a program on copies of the demo site: each edit of the shared table must
// leave the files byte for byte as the configurator's document leaves them for the same
// change; refusals and dry runs leave every file as it was. Then what it prints.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "childprocess.h"
#include "configurator/sitedocument.h"
#include "editcases.h"
#include "files.h"
#include "support/temporaryfolder.h"

namespace e2e::lmsite {
namespace {

namespace fs = std::filesystem;
using lmsitecases::EditCase;

// A copy of the demo site: www/ the web root, ini/stream.ini below the folder itself.
class DemoSite : public testsupport::TemporaryFolder {
 public:
  // Each instance copies the demo's www and ini folders recursively into its own temporary folder,
  // so one run cannot change another's files.
  DemoSite() : TemporaryFolder("kit-lmsite-") {
    fs::copy(DEMO_FOLDER "/www", path() / "www", fs::copy_options::recursive);
    fs::copy(DEMO_FOLDER "/ini", path() / "ini", fs::copy_options::recursive);
  }
  std::string WebRoot() const { return (path() / "www").string(); }
  // Returns the folder itself, not ini: stream.ini is found under ini/ below it.
  std::string IniFolder() const { return path().string(); }
};

struct LmsiteRun {
  // Compared with an int through optional's comparison, so a run that reports no exit code equals
  // no expected code.
  std::optional<int> exitCode;
  std::string output;
  std::string errors;
};

LmsiteRun RunLmsite(const DemoSite& site, const std::vector<std::string>& arguments,
                    const std::string& standardInput = "") {
  // A separate folder for the error and input files keeps them out of the site's folder, whose
  // files FilesBelow compares.
  const testsupport::TemporaryFolder scratch("kit-lmsite-run-");
  ChildRun run;
  run.arguments = {LMSITE_PATH, "--web-root", site.WebRoot(), "--ini-dir", site.IniFolder()};
  // The table's arguments follow the two folder options, as EditCase's arguments expect.
  run.arguments.insert(run.arguments.end(), arguments.begin(), arguments.end());
  // A fixed environment; LANG=C.UTF-8 matches the UTF-8 arguments and the UTF-8 output the tests
  // search.
  run.environment = {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"};
  run.standardError = scratch.path() / "errors";
  if (!standardInput.empty()) {
    run.standardInput = scratch.path() / "input";
    WriteFile(run.standardInput, standardInput);
  }
  const ChildResult result = RunChild(run);
  return {result.exitCode, result.standardOutput, ReadFile(run.standardError)};
}

class EditTable : public testing::TestWithParam<EditCase> {};

TEST_P(EditTable, WritesWhatTheConfiguratorsDocumentWrites) {
  const EditCase& edit = GetParam();
  // Two fresh copies: the program edits one and the document edits the other, and both must end up
  // alike.
  const DemoSite byProgram;
  const DemoSite byDocument;
  const std::map<std::string, std::string> before = FilesBelow(byProgram.path());

  const LmsiteRun run = RunLmsite(byProgram, edit.arguments, edit.standardInput);
  // ASSERT stops the row on a wrong exit code before any file comparison, printing both output
  // streams.
  ASSERT_EQ(run.exitCode, edit.exitCode) << run.output << run.errors;
  if (edit.exitCode != 0) {
    EXPECT_FALSE(run.errors.empty()) << "a refusal says why";
  }

  // Where edit is empty, byDocument stays as copied, so the comparison below also shows that the
  // program wrote nothing.
  if (edit.edit) {
    SiteDocument document(byDocument.WebRoot(), byDocument.IniFolder());
    ASSERT_TRUE(document.LoadServers().ok());
    document.LoadPages({});
    edit.edit(document);
    ASSERT_TRUE(document.Save({}).Complete());
  }
  const std::map<std::string, std::string> afterProgram = FilesBelow(byProgram.path());
  const std::map<std::string, std::string> afterDocument = FilesBelow(byDocument.path());
  // at() throws where the program's copy lacks a file the document's copy has, and the size check
  // catches files that only the program left.
  for (const auto& [name, bytes] : afterDocument) {
    EXPECT_EQ(afterProgram.at(name), bytes) << name << " differs from the document's save";
  }
  EXPECT_EQ(afterProgram.size(), afterDocument.size());
  // Without this check, an edit that changed nothing on either side would still pass the
  // comparison.
  if (edit.edit) {
    EXPECT_NE(afterProgram, before) << "the edit changed no file";
  } else {
    EXPECT_EQ(afterProgram, before) << "a refusal or a dry run wrote a file";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EditTable, testing::ValuesIn(lmsitecases::EditCases()),
                         [](const testing::TestParamInfo<EditCase>& info) {
                           // Each instance is named after its row's name.
                           return info.param.name;
                         });

TEST(LmsiteOutput, ListsServersWithoutPasswords) {
  const DemoSite site;
  const LmsiteRun text = RunLmsite(site, {"servers"});
  ASSERT_EQ(text.exitCode, 0) << text.errors;
  // Expects the address line with its login, then each camera on its own indented line. The
  // password string must not appear anywhere.
  EXPECT_NE(text.output.find("\"127.0.0.1\"  login \"guest\"\n  \"Вход\"\n"), std::string::npos)
      << text.output;
  EXPECT_EQ(text.output.find("view2024"), std::string::npos) << "a password was printed";

  const LmsiteRun json = RunLmsite(site, {"servers", "--json"});
  ASSERT_EQ(json.exitCode, 0) << json.errors;
  const nlohmann::json servers = nlohmann::json::parse(json.output).at("servers");
  // Four servers; the second has no login, which the JSON gives as false, and its cameras are
  // expected in this order.
  ASSERT_EQ(servers.size(), 4u);
  EXPECT_EQ(servers[1]["address"], "192.0.2.10");
  EXPECT_EQ(servers[1]["login"], false);
  EXPECT_EQ(servers[1]["cameras"], nlohmann::json({"Проходная", "Yard"}));
  EXPECT_EQ(json.output.find("view2024"), std::string::npos) << "a password was printed";
}

TEST(LmsiteOutput, ListsTheAppletsOfThePagesNamed) {
  const DemoSite site;
  // Only the named page is listed, each applet with its caption, its sender and whether it is
  // bound.
  const LmsiteRun json = RunLmsite(site, {"applets", "--json", "yard.htm"});
  ASSERT_EQ(json.exitCode, 0) << json.errors;
  const nlohmann::json pages = nlohmann::json::parse(json.output).at("pages");
  ASSERT_EQ(pages.size(), 1u);
  const nlohmann::json& applets = pages[0]["applets"];
  ASSERT_EQ(applets.size(), 2u);
  EXPECT_EQ(applets[0]["caption"], "Parking");
  EXPECT_EQ(applets[0]["sender"], "Парковка");
  EXPECT_EQ(applets[0]["binding"], "bound");
  EXPECT_EQ(applets[1]["caption"], "Spare");
  EXPECT_EQ(applets[1]["binding"], "unbound");
}

TEST(LmsiteOutput, DryRunNamesEachFileAndField) {
  const DemoSite site;
  const LmsiteRun run =
      RunLmsite(site, {"--dry-run", "rename-camera", "127.0.0.1", "Вход", "Вход 2"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // A dry run prints each file it would change, then one indented line per changed field.
  EXPECT_NE(run.output.find("ini/stream.ini\n  server \"127.0.0.1\": camera \"Вход\" renamed "
                            "\"Вход 2\"\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("entrance.htm\n  applet \"Entrance\": sender \"Вход\" -> \"Вход 2\"\n"),
            std::string::npos)
      << run.output;
}

TEST(LmsiteOutput, RemovingACameraListsTheAppletsItUnbinds) {
  const DemoSite site;
  const LmsiteRun run = RunLmsite(site, {"remove-camera", "127.0.0.1", "Парковка"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(run.output.find("unbound: yard.htm \"Parking\"\n"), std::string::npos) << run.output;
}

TEST(LmsiteOutput, AWrongCallAndAnUnreadableSiteExitWithTwo) {
  const DemoSite site;
  // Exit code 2 covers an unknown command, a password given other than through standard input, and
  // a stream.ini that is a folder, whose error must name the file.
  EXPECT_EQ(RunLmsite(site, {"frobnicate"}).exitCode, 2);
  EXPECT_EQ(RunLmsite(site, {"set-login", "127.0.0.1", "--login", "x"}).exitCode, 2)
      << "a password is only taken from standard input";
  fs::remove(site.path() / "ini" / "stream.ini");
  fs::create_directory(site.path() / "ini" / "stream.ini");
  const LmsiteRun run = RunLmsite(site, {"add-camera", "127.0.0.1", "One"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.errors.find("stream.ini"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace e2e::lmsite
