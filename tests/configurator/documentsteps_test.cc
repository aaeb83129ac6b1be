// The steps every configurator window takes over its document, without a widget: the
// question before closing, the pages added, the account typed, the save's questions and
// the messages its report calls for.

#include "configurator/documentsteps.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "configurator/cameraeditor.h"
#include "configurator/editormessages.h"
#include "configurator/recordedquestions.h"
#include "support/temporaryfolder.h"

namespace {

// A site on disk: a web root with one page and stream.ini with one server of one camera.
class Site : public testsupport::TemporaryFolder {
 public:
  static constexpr const char* kStreamIni = "[10.0.0.1]\r\nsender0=Gate\r\n";

  Site() : TemporaryFolder("kit-documentsteps-") {
    std::filesystem::create_directories(path() / "www");
    std::filesystem::create_directories(path() / "config" / "ini");
    Write("config/ini/stream.ini", kStreamIni);
    Write("www/gate.htm",
          "<applet atype=\"zorivex\" name=\"A\"><param name=\"server\" value=\"10.0.0.1\">"
          "<param name=\"sender\" value=\"Gate\"></applet>");
  }
  void Write(const std::string& name, const std::string& content) const {
    std::ofstream(path() / name, std::ios::binary) << content;
  }
  std::string Read(const std::string& name) const {
    std::ifstream file(path() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  std::string Page() const { return (path() / "www" / "gate.htm").string(); }
  SiteDocument Loaded() const {
    SiteDocument document((path() / "www").string(), (path() / "config").string());
    EXPECT_TRUE(document.LoadServers().ok());
    document.LoadPages({});
    return document;
  }
};

// Closing asks only when something is unsaved; each answer has its step.
TEST(DocumentSteps, AsksBeforeClosingOnlyWithUnsavedChanges) {
  const Site site;
  struct Case {
    const char* name;
    bool changed;
    MessageAnswer answer;
    CloseStep step;
    size_t questions;
  } const cases[] = {
      {"nothing changed", false, MessageAnswer::kYes, CloseStep::kClose, 0},
      {"Да saves first", true, MessageAnswer::kYes, CloseStep::kSaveThenClose, 1},
      {"Нет closes", true, MessageAnswer::kNo, CloseStep::kClose, 1},
      {"Отмена stays", true, MessageAnswer::kCancel, CloseStep::kStay, 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SiteDocument document = site.Loaded();
    if (test.changed) document.AddServer("10.0.0.9");
    RecordedQuestions questions({test.answer});
    EXPECT_EQ(AskBeforeClose(document, questions), test.step);
    ASSERT_EQ(questions.messages.size(), test.questions);
    if (test.questions > 0) EXPECT_EQ(questions.messages[0].text, "Сохранить изменения?");
  }
}

// A page already listed is told and left out; the others are added in order.
TEST(DocumentSteps, AddsEachPageOnceAndTellsTheRepeat) {
  const Site site;
  SiteDocument document = site.Loaded();
  site.Write("www/yard.htm", "<p>");
  RecordedQuestions questions({});
  const std::string yard = (site.path() / "www" / "yard.htm").string();
  EXPECT_EQ(AddPagesTelling(document, {site.Page()}, questions), std::nullopt);
  ASSERT_EQ(questions.messages.size(), 1u);
  EXPECT_EQ(questions.messages[0].text,
            "Страница " + site.Page() + " уже есть в списке и не будет добавлена.");
  EXPECT_EQ(AddPagesTelling(document, {yard, site.Page()}, questions), 1u);
  EXPECT_EQ(document.pages().size(), 2u);
  EXPECT_EQ(questions.messages.size(), 2u);
}

// An account stream.ini cannot keep as typed is refused whole; the old one stays.
TEST(CameraEditor, SetsAnAccountOnlyWhenBothPartsCanBeKept) {
  const Site site;
  struct Case {
    const char* name;
    std::u16string login;
    std::u16string password;
    bool taken;
  } const cases[] = {
      {"both storable", u"гость", u"secret", true},
      {"login outside Windows-1251", u"guest ✓", u"secret", false},
      {"password with a line break", u"guest", u"sec\nret", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SiteDocument document = site.Loaded();
    RecordedQuestions questions({});
    CameraEditor editor(&document, &questions);
    EXPECT_EQ(editor.CredentialsCaption(0), "Анонимный доступ к серверу 10.0.0.1");
    EXPECT_EQ(editor.SetAccount(0, test.login, test.password), test.taken);
    EXPECT_EQ(questions.messages.size(), test.taken ? 0u : 1u);
    EXPECT_EQ(document.servers()[0].Login, test.taken ? "\xE3\xEE\xF1\xF2\xFC" : "");
    EXPECT_EQ(document.servers()[0].Password, test.taken ? "secret" : "");
  }
}

// A camera renamed in the window and by another program: Перезаписать writes the window's
// name, Отмена writes nothing; either way the question names the file and the conflict.
TEST(DocumentSteps, SaveAsksBeforeOverwritingAnotherProgramsChange) {
  const Site site;
  struct Case {
    const char* name;
    MessageAnswer answer;
    const char* camera;  // in stream.ini after the save
    bool complete;
  } const cases[] = {
      {"overwrite", MessageAnswer::kYes, "Porch", true},
      {"cancel", MessageAnswer::kCancel, "Yard", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    site.Write("config/ini/stream.ini", Site::kStreamIni);
    SiteDocument document = site.Loaded();
    document.RenameCamera(0, 0, "Porch");
    site.Write("config/ini/stream.ini", "[10.0.0.1]\r\nsender0=Yard\r\n");
    RecordedQuestions questions({test.answer});
    const SaveReport report = SaveAsking(document, questions);
    EXPECT_EQ(report.Complete(), test.complete);
    ASSERT_FALSE(questions.messages.empty());
    EXPECT_EQ(questions.messages[0].text,
              "Файл " + document.configurationPath() +
                  " изменён другой программой. Изменено и там, и в окне:\n"
                  "  камера «Gate» сервера «10.0.0.1»: в файле «Yard», в окне «Porch»\n\n"
                  "Перезаписать эти значения значениями из окна? Остальные изменения файла "
                  "сохранятся.");
    EXPECT_NE(site.Read("config/ini/stream.ini").find(std::string("sender0=") + test.camera),
              std::string::npos);
  }
}

// What a save tells, file by file: stream.ini's failure names the pages held back and
// those written; a page's failure says whether it was the read or the write.
TEST(EditorMessages, SaveReportTellsEachFileThatWasNotKept) {
  FileSaveReport ini;
  ini.path = "/site/config/ini/stream.ini";
  ini.outcome = SaveOutcome::kFailed;
  ini.status = platform::Status::Failed(platform::FileFailure::kCannotWrite, ENOSPC);
  FileSaveReport heldBack;
  heldBack.path = "/site/www/gate.htm";
  heldBack.page = 0;
  heldBack.outcome = SaveOutcome::kHeldBack;
  FileSaveReport written;
  written.path = "/site/www/yard.htm";
  written.page = 1;
  written.outcome = SaveOutcome::kWritten;
  FileSaveReport unreadable;
  unreadable.path = "/site/www/roof.htm";
  unreadable.page = 2;
  unreadable.outcome = SaveOutcome::kFailed;
  unreadable.status = platform::Status::Failed(platform::FileFailure::kReadFailed, EACCES);
  FileSaveReport deleted;
  deleted.path = "/site/www/old.htm";
  deleted.page = 3;
  deleted.outcome = SaveOutcome::kDeleted;

  const std::vector<EditorMessage> messages =
      SaveReportMessages({{ini, heldBack, written, unreadable, deleted}});
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].text,
            "Невозможно сохранить конфигурацию в файл /site/config/ini/stream.ini: на диске нет "
            "места.\n\nНе сохранены страницы, апплеты которых ссылаются на несохранённые "
            "изменения конфигурации: gate.htm.\nСохранены страницы: yard.htm.");
  EXPECT_EQ(messages[0].caption, kErrorCaption);
  EXPECT_EQ(messages[1].text, "Не удается открыть файл /site/www/roof.htm: нет прав доступа.");
  EXPECT_EQ(messages[1].icon, MessageIcon::kError);
  EXPECT_EQ(messages[2].caption, "Страница удалена другой программой");
  EXPECT_EQ(messages[2].icon, MessageIcon::kWarning);
}

}  // namespace
