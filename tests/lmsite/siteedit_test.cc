// lmsite's edits and saves on a site that another program changes between the read and
// the write, and its command line.

#include "lmsite/siteedit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lmsite/commandline.h"
#include "support/temporaryfolder.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode, so the CR LF line ends are kept for byte comparisons.
std::string Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void Write(const fs::path& path, const std::string& bytes) {
  // Binary and truncating, so the bytes land exactly as given and replace any earlier contents.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A site of one server and one page with one applet bound to its camera.
class Site : public testsupport::TemporaryFolder {
 public:
  // Builds one server section whose sender0 is Gate, and one page whose applet Gate is 352 by 288
  // and bound to that server and camera.
  Site() : TemporaryFolder("kit-siteedit-") {
    fs::create_directories(path() / "www");
    fs::create_directories(path() / "ini");
    Write(Ini(), "[10.0.0.1]\r\nLogin=guest\r\nPassword=guest\r\nsender0=Gate\r\n");
    Write(Page(),
          "<html><body><applet atype=\"zorivex\" name=\"Gate\" width=\"352\" height=\"288\">"
          "<param name=\"server\" value=\"10.0.0.1\"><param name=\"sender\" value=\"Gate\">"
          "</applet></body></html>");
  }
  fs::path Ini() const { return path() / "ini" / "stream.ini"; }
  fs::path Page() const { return path() / "www" / "gate.htm"; }

  // The site loaded as lmsite loads it, with `arguments` applied.
  SiteDocument Edited(const std::vector<std::string_view>& arguments,
                      const std::string& password = "") const {
    // The web root is www and the ini folder is the site folder. The EXPECTs report a failed load,
    // parse or edit but still return the document, since ASSERT cannot be used in a function that
    // returns a value.
    SiteDocument document((path() / "www").string(), path().string());
    EXPECT_TRUE(document.LoadServers().ok());
    document.LoadPages({});
    const CommandLine line = ParseCommandLine(arguments);
    EXPECT_EQ(line.action, CommandLineAction::kRun) << line.error;
    // `password` stands where lmsite passes what it read from standard input for --password-stdin.
    const EditResult edit = ApplyEdit(&document, line.invocation, password);
    EXPECT_EQ(edit.outcome, EditOutcome::kApplied) << edit.message;
    return document;
  }
};

// Another program's change between lmsite's read and its write.
struct OutsideChangeCase {
  const char* name;
  std::vector<std::string_view> arguments;
  // The file another program rewrites, and how: (site) -> nothing.
  void (*change)(const Site& site);
  // kRefused where both sides changed the same field, and kSaved where they changed different
  // ones.
  SaveResultKind expected;
  const char* inIni;   // what stream.ini holds afterwards, when given
  const char* inPage;  // a text the page holds afterwards, when given
};

// Changes the same Login that set-login edits, so the save must refuse.
void LoginChanged(const Site& site) {
  Write(site.Ini(), "[10.0.0.1]\r\nLogin=admin\r\nPassword=guest\r\nsender0=Gate\r\n");
}
// Adds Yard as sender1 while the edit adds Door; the table expects Door kept at sender1 and Yard
// moved to sender2.
void CameraAdded(const Site& site) {
  Write(site.Ini(),
        "[10.0.0.1]\r\nLogin=guest\r\nPassword=guest\r\nsender0=Gate\r\n"
        "sender1=Yard\r\n");
}
void WidthChanged(const Site& site) {
  std::string page = Read(site.Page());
  // The page must hold "352" in quotes; 5 is the length of that quoted text, which is replaced by
  // "400".
  page.replace(page.find("\"352\""), 5, "\"400\"");
  Write(site.Page(), page);
}

const OutsideChangeCase kOutsideChanges[] = {
    {"the same login: refused, nothing written",
     {"set-login", "10.0.0.1", "--login", "viewer", "--password-stdin"},
     LoginChanged,
     SaveResultKind::kRefused,
     "[10.0.0.1]\r\nLogin=admin\r\nPassword=guest\r\nsender0=Gate\r\n",
     nullptr},
    {"the same width: refused, nothing written",
     {"set", "gate.htm", "Gate", "width=500"},
     WidthChanged,
     SaveResultKind::kRefused,
     nullptr,
     "width=\"400\""},
    {"another camera: both kept",
     {"add-camera", "10.0.0.1", "Door"},
     CameraAdded,
     SaveResultKind::kSaved,
     "[10.0.0.1]\r\nLogin=guest\r\nPassword=guest\r\nsender0=Gate\r\nsender1=Door\r\n"
     "sender2=Yard\r\n",
     nullptr},
    {"the width, the applet's height edited: both kept",
     {"set", "gate.htm", "Gate", "height=300"},
     WidthChanged,
     SaveResultKind::kSaved,
     nullptr,
     "width=\"400\" height=\"300\""},
};

TEST(SiteEdit, MeetsAnotherProgramsChangeAsTheConfiguratorDoesWithoutAsking) {
  for (const OutsideChangeCase& test : kOutsideChanges) {
    SCOPED_TRACE(test.name);
    const Site site;
    // The edit is made in memory first; the password is used only by the set-login row.
    SiteDocument document = site.Edited(test.arguments, "secret");
    // The outside change lands after the read and before SaveSite. The snapshots are taken after
    // it, so a refusal is checked against the other program's bytes.
    test.change(site);
    const std::string iniBefore = Read(site.Ini());
    const std::string pageBefore = Read(site.Page());
    const SaveResult saved = SaveSite(&document);
    EXPECT_EQ(saved.kind, test.expected);
    // A refusal must say why and leave both files exactly as the other program left them.
    if (test.expected == SaveResultKind::kRefused) {
      EXPECT_FALSE(saved.messages.empty());
      EXPECT_EQ(Read(site.Ini()), iniBefore);
      EXPECT_EQ(Read(site.Page()), pageBefore);
    }
    if (test.inIni != nullptr) {
      EXPECT_EQ(Read(site.Ini()), test.inIni);
    }
    if (test.inPage != nullptr) {
      EXPECT_NE(Read(site.Page()).find(test.inPage), std::string::npos) << Read(site.Page());
    }
  }
}

TEST(SiteEdit, ASaveThatCannotWriteStreamIniHoldsBackThePageThatNeedsIt) {
  const Site site;
  // Door exists only in the unsaved stream.ini, and the bind below makes the page name it.
  SiteDocument document = site.Edited({"add-camera", "10.0.0.1", "Door"});
  const CommandLine bind = ParseCommandLine({"bind", "gate.htm", "Gate", "10.0.0.1", "Door"});
  ASSERT_EQ(ApplyEdit(&document, bind.invocation, "").outcome, EditOutcome::kApplied);
  const std::string pageBefore = Read(site.Page());
  // Replacing the file with a folder makes its save fail, so the page bound to Door must be left
  // unwritten.
  fs::remove(site.Ini());
  fs::create_directory(site.Ini());  // stream.ini can no longer be replaced
  const SaveResult saved = SaveSite(&document);
  EXPECT_EQ(saved.kind, SaveResultKind::kFailed);
  EXPECT_EQ(Read(site.Page()), pageBefore) << "a page names a camera stream.ini lacks";
}

TEST(SiteEdit, TellsApartAppletsOfOneNameByTheirOrder) {
  const Site site;
  Write(site.path() / "www" / "twice.htm",
        "<applet atype=\"zorivex\" name=\"Cam\"><param name=\"server\" value=\"10.0.0.1\">"
        "<param name=\"sender\" value=\"Gate\"></applet>"
        "<applet atype=\"zorivex\" name=\"Cam\"><param name=\"server\" value=\"10.0.0.1\">"
        "<param name=\"sender\" value=\"Gate\"></applet>");
  SiteDocument document((site.path() / "www").string(), site.path().string());
  ASSERT_TRUE(document.LoadServers().ok());
  document.LoadPages({});
  // Each call parses a fresh command line and edits the same in-memory document; nothing is saved.
  const auto unbind = [&document](std::string_view applet) {
    return ApplyEdit(&document, ParseCommandLine({"unbind", "twice.htm", applet}).invocation, "");
  };
  // Both applets are named Cam. The plain name is refused with a message suggesting "Cam#2", #3 is
  // refused because there are only two, and #2 picks the second in page order.
  const EditResult ambiguous = unbind("Cam");
  EXPECT_EQ(ambiguous.outcome, EditOutcome::kRefused);
  EXPECT_NE(ambiguous.message.find("\"Cam#2\""), std::string::npos) << ambiguous.message;
  EXPECT_EQ(unbind("Cam#3").outcome, EditOutcome::kRefused);
  ASSERT_EQ(unbind("Cam#2").outcome, EditOutcome::kApplied);
  const std::vector<PageApplet>& applets =
      document.pages()[*document.FindPage((site.path() / "www" / "twice.htm").string())].applets;
  // Only the second applet lost its sender; the first keeps Gate.
  EXPECT_EQ(applets[0].applet.Sender, "Gate");
  EXPECT_EQ(applets[1].applet.Sender, "");
}

// The command and operand count are checked only for rows that parse to kRun.
struct CommandLineCase {
  std::vector<std::string_view> arguments;
  CommandLineAction action;
  Command command;
  size_t operands;
};

// Options may stand before or after the command (--json, --dry-run), and "--" makes "-dash" an
// operand. Too few operands, an option the command does not take, a lone --web-root or an unknown
// command are usage errors.
const CommandLineCase kCommandLines[] = {
    {{"servers"}, CommandLineAction::kRun, Command::kServers, 0},
    {{"--json", "applets", "a.htm", "b.htm"}, CommandLineAction::kRun, Command::kApplets, 2},
    {{"add-camera", "s", "--", "-dash"}, CommandLineAction::kRun, Command::kAddCamera, 2},
    {{"set", "p", "a", "width=1", "--dry-run"}, CommandLineAction::kRun, Command::kSet, 3},
    {{"--help"}, CommandLineAction::kHelp, Command::kServers, 0},
    {{}, CommandLineAction::kUsageError, Command::kServers, 0},
    {{"add-camera", "s"}, CommandLineAction::kUsageError, Command::kAddCamera, 1},
    {{"set", "p", "a"}, CommandLineAction::kUsageError, Command::kSet, 2},
    {{"servers", "--dry-run"}, CommandLineAction::kUsageError, Command::kServers, 0},
    {{"add-server", "s", "--json"}, CommandLineAction::kUsageError, Command::kAddServer, 1},
    {{"add-server", "s", "--keep-bindings"},
     CommandLineAction::kUsageError,
     Command::kAddServer,
     1},
    {{"set-login", "s", "--password-stdin"}, CommandLineAction::kUsageError, Command::kSetLogin, 1},
    {{"add-server", "s", "--login", "x"}, CommandLineAction::kUsageError, Command::kAddServer, 1},
    {{"--web-root"}, CommandLineAction::kUsageError, Command::kServers, 0},
    {{"remove", "s"}, CommandLineAction::kUsageError, Command::kServers, 0},
};

TEST(SiteEditCommandLine, TakesEachCommandWithItsOperandsAndOptions) {
  for (const CommandLineCase& test : kCommandLines) {
    std::string shown;
    // Joins the arguments, each followed by a blank, so a failure shows which row it came from.
    for (std::string_view argument : test.arguments) shown += std::string(argument) + " ";
    SCOPED_TRACE(shown);
    const CommandLine line = ParseCommandLine(test.arguments);
    EXPECT_EQ(line.action, test.action) << line.error;
    // A usage error must carry a message; its command and operands are not compared.
    if (line.action == CommandLineAction::kUsageError) {
      EXPECT_FALSE(line.error.empty());
      continue;
    }
    // Only kRun rows reach the command and operand checks.
    if (line.action != CommandLineAction::kRun) continue;
    EXPECT_EQ(line.invocation.command, test.command);
    EXPECT_EQ(line.invocation.operands.size(), test.operands);
  }
}

}  // namespace
