/*
 * Runs the document's load, page, save and close steps and puts their results to the user through
 * EditorQuestions. Each function asks or tells as needed and hands the caller a status, an index,
 * a report or a close decision. SaveAsking supplies the save's conflict questions as callbacks,
 * which document.Save calls while it runs.
 */
#include "configurator/documentsteps.h"

#include "configurator/appleteditor.h"
#include "configurator/editormessages.h"
#include "platform/streamini.h"
#include "platform/terminal.h"

platform::Status LoadServersTelling(SiteDocument& document, EditorQuestions& questions,
                                    std::string_view note) {
  const platform::Status servers = document.LoadServers();
  if (servers.ok()) return servers;
  // The message names the configuration path and the read failure, measured against the stream.ini
  // size limit. A non-empty note follows after a blank line.
  std::string text = "Конфигурация недоступна. Не удается прочитать файл " +
                     platform::Utf8OfPath(document.configurationPath()) + ": " +
                     ReadFailureText(servers, platform::kStreamIniSizeLimit) + ".";
  if (!note.empty()) text += "\n\n" + std::string(note);
  questions.Show(text, kErrorCaption, MessageIcon::kError);
  return servers;
}

void TellUnreadablePages(const SiteDocument& document, EditorQuestions& questions) {
  const std::string unreadable = UnreadablePagesMessage(document.pages());
  if (!unreadable.empty()) questions.Show(unreadable, kErrorCaption, MessageIcon::kWarning);
}

std::optional<size_t> AddPagesTelling(SiteDocument& document, const std::vector<std::string>& paths,
                                      EditorQuestions& questions) {
  std::optional<size_t> lastAdded;
  for (const std::string& path : paths) {
    // The same path, byte for byte, is refused; the page stays where it is on disk.
    if (document.AddPage(path) == SiteDocument::PageAddition::kAlreadyListed) {
      questions.Show(
          "Страница " + platform::Utf8OfPath(path) + " уже есть в списке и не будет добавлена.",
          "Такой файл уже существует и не будет добавлен", MessageIcon::kWarning);
      continue;
    }
    // An added page is the last in the list, so the result is the index of the last accepted path.
    // It stays empty when every path was refused or none was given.
    lastAdded = document.pages().size() - 1;
  }
  return lastAdded;
}

SaveReport SaveAsking(SiteDocument& document, EditorQuestions& questions) {
  SaveQuestions asked;
  // Only a yes overwrites the conflicting servers; any other answer declines.
  asked.overwriteServers = [&](const std::vector<ServerConflict>& conflicts) {
    const std::string question =
        ServerConflictsQuestion(platform::Utf8OfPath(document.configurationPath()), conflicts);
    return questions.Ask(question, kProgramCaption, AnswerChoice::kOverwriteCancel) ==
           MessageAnswer::kYes;
  };
  asked.decidePages = [&](const std::vector<PageConflicts>& pages) {
    // Yes keeps the window's version and No takes the page file's. Cancel, or any other answer,
    // cancels the save.
    switch (questions.Ask(PageConflictsQuestion(pages), kProgramCaption,
                          AnswerChoice::kWindowFileCancel)) {
      case MessageAnswer::kYes:
        return PageConflictAnswer::kWindow;
      case MessageAnswer::kNo:
        return PageConflictAnswer::kPage;
      case MessageAnswer::kCancel:
        break;
    }
    return PageConflictAnswer::kCancel;
  };
  return document.Save(asked);
}

void TellSaveReport(const SaveReport& report, EditorQuestions& questions) {
  for (const EditorMessage& message : SaveReportMessages(report)) {
    questions.Show(message.text, message.caption, message.icon);
  }
}

CloseStep AskBeforeClose(const SiteDocument& document, EditorQuestions& questions) {
  // Nothing unsaved closes without asking.
  if (!document.HasUnsavedChanges()) return CloseStep::kClose;
  switch (questions.Ask(kSaveChangesQuestion, kProgramCaption, AnswerChoice::kYesNoCancel)) {
    case MessageAnswer::kYes:
      return CloseStep::kSaveThenClose;
    case MessageAnswer::kNo:
      return CloseStep::kClose;
    case MessageAnswer::kCancel:
      break;
  }
  // Cancel, or any answer not listed, keeps the window open.
  return CloseStep::kStay;
}
