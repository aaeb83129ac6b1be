// The property table's rows and the commit of an applet's rows, without a widget: what
// each subject shows, what a commit takes, refuses, tells and where the focus goes.

#include "configurator/propertyeditor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "configurator/recordedquestions.h"
#include "platform/codepage.h"
#include "support/temporaryfolder.h"

namespace {

// One page with one applet bound to the camera Gate of the server 10.0.0.1, which has an
// account, and a server 10.0.0.2 without one.
class Site : public testsupport::TemporaryFolder {
 public:
  Site() : TemporaryFolder("kit-propertyeditor-") {
    std::filesystem::create_directories(path() / "www");
    std::ofstream(path() / "www" / "gate.htm", std::ios::binary)
        << "<applet atype=\"zorivex\" name=\"A\" width=\"320\" height=\"240\">"
           "<param name=\"server\" value=\"10.0.0.1\"><param name=\"sender\" value=\"Gate\">"
           "</applet>";
  }
  SiteDocument Loaded() const {
    SiteDocument document((path() / "www").string(), (path() / "config").string());
    document.AddServer("10.0.0.1");
    document.AddCamera(0, "Gate");
    document.SetAccount(0, "guest", "secret");
    document.AddServer("10.0.0.2");
    document.LoadPages({});
    return document;
  }
};

// The rows as shown: server, camera, three switches, the sizes.
AppletCommitter::ShownValues Shown(const SiteDocument& document) {
  AppletCommitter::ShownValues shown;
  const AppletValues values = AppletPanelValues(document.applet({0, 0}).applet);
  for (size_t index = 0; index < kAppletRowCount; ++index) {
    shown[index] = platform::Windows1251ToUtf16(values[index]);
  }
  return shown;
}

TEST(PropertyEditor, ShowsEachSubjectsRows) {
  const Site site;
  const SiteDocument document = site.Loaded();
  const std::vector<PropertyRow> applet = AppletRows(document.applet({0, 0}).applet);
  ASSERT_EQ(applet.size(), kAppletRowCount);
  EXPECT_EQ(applet[size_t(AppletRow::kSender)].value, "Gate");
  EXPECT_EQ(applet[size_t(AppletRow::kWidth)].value, "320");
  EXPECT_EQ(applet[size_t(AppletRow::kWidth)].kind, RowKind::kFreeText);

  const std::vector<PropertyRow> server = BoundAppletRows(document, {0, std::nullopt});
  ASSERT_EQ(server.size(), 2u);
  EXPECT_EQ(server[0].key, "Привязано апплетов");
  EXPECT_EQ(server[0].value, "1");
  EXPECT_EQ(server[1].key, "gate.htm");
  EXPECT_EQ(server[1].value, "A (Gate)");
  EXPECT_EQ(BoundAppletRows(document, {0, 0})[1].value, "A");
  EXPECT_EQ(BoundAppletRows(document, {1, std::nullopt}).size(), 1u);

  EXPECT_EQ(PageRows(document.pages()[0])[0].key, "Путь расположения");
}

// Each edit of one row, committed from the panel: taken or not, the message, the rows
// shown again and where the focus goes.
TEST(PropertyEditor, CommitsAnAppletsRowsOrSaysWhyNot) {
  const Site site;
  struct Case {
    const char* name;
    AppletRow row;
    std::u16string typed;
    bool taken;
    const char* message;  // nullptr: none
    PanelFocus focus;
    AppletRow focusRow;
  } const cases[] = {
      {"a width", AppletRow::kWidth, u"640", true, nullptr, PanelFocus::kUnchanged,
       AppletRow::kServer},
      {"a width of letters", AppletRow::kWidth, u"wide", false, "Ожидается целочисленый параметр",
       PanelFocus::kRow, AppletRow::kWidth},
      {"no height", AppletRow::kHeight, u"0", false, "Высота окна должна быть больше нуля.",
       PanelFocus::kRow, AppletRow::kHeight},
      {"a width outside Windows-1251", AppletRow::kWidth, u"64✓", false, nullptr,
       PanelFocus::kTable, AppletRow::kServer},
      {"anonymous access, the server has an account", AppletRow::kAnonymousAccess, u"Да", true,
       nullptr, PanelFocus::kUnchanged, AppletRow::kServer},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SiteDocument document = site.Loaded();
    AppletCommitter::ShownValues shown = Shown(document);
    shown[size_t(test.row)] = test.typed;
    RecordedQuestions questions({});
    AppletCommitter committer;
    const PanelCommit commit =
        committer.Commit(document, questions, {0, 0}, CommitOrigin::kPanel, shown);
    EXPECT_EQ(commit.taken, test.taken);
    EXPECT_EQ(commit.focus, test.focus);
    if (test.focus == PanelFocus::kRow) EXPECT_EQ(commit.row, test.focusRow);
    if (test.message != nullptr) {
      ASSERT_EQ(questions.messages.size(), 1u);
      EXPECT_EQ(questions.messages[0].text, test.message);
    }
    if (test.focus == PanelFocus::kTable) {
      // A text the page cannot hold is refused where typed, and its row shows the old one.
      ASSERT_EQ(commit.shownAgain.size(), 1u);
      EXPECT_EQ(commit.shownAgain[0].second, "320");
    }
  }
}

// Anonymous access for a server without an account is turned back and told, the other
// values are taken; a refused size is told once while the panel commits again, and
// again when the commit comes from elsewhere.
TEST(PropertyEditor, TellsARefusalOnceWhileItWaitsToBeMended) {
  const Site site;
  SiteDocument document = site.Loaded();
  AppletCommitter committer;
  RecordedQuestions questions({});

  AppletCommitter::ShownValues shown = Shown(document);
  shown[size_t(AppletRow::kServer)] = u"10.0.0.2";
  shown[size_t(AppletRow::kAnonymousAccess)] = u"Да";
  PanelCommit commit = committer.Commit(document, questions, {0, 0}, CommitOrigin::kPanel, shown);
  EXPECT_TRUE(commit.taken);
  EXPECT_EQ(commit.focus, PanelFocus::kRowAfterMessage);
  ASSERT_EQ(commit.shownAgain.size(), 1u);
  EXPECT_EQ(commit.shownAgain[0].first, AppletRow::kAnonymousAccess);
  EXPECT_EQ(commit.shownAgain[0].second, "Нет");
  EXPECT_EQ(document.applet({0, 0}).applet.Server, "10.0.0.2");
  EXPECT_FALSE(document.applet({0, 0}).applet.AnonymousAccess);
  ASSERT_EQ(questions.messages.size(), 1u);

  shown = Shown(document);
  shown[size_t(AppletRow::kWidth)] = u"wide";
  committer.Commit(document, questions, {0, 0}, CommitOrigin::kPanel, shown);
  committer.Commit(document, questions, {0, 0}, CommitOrigin::kPanel, shown);
  EXPECT_EQ(questions.messages.size(), 2u);
  committer.Commit(document, questions, {0, 0}, CommitOrigin::kSave, shown);
  EXPECT_EQ(questions.messages.size(), 3u);
  committer.Forget();
  committer.Commit(document, questions, {0, 0}, CommitOrigin::kPanel, shown);
  EXPECT_EQ(questions.messages.size(), 4u);
}

}  // namespace
