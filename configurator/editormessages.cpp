/*
 * Turns the editor's reports into the Russian UTF-8 texts of its messages: error reasons, the
 * questions asked before a save overwrites conflicting values, the messages after a save, the
 * status line after outside changes, and the list of unreadable pages. 8-bit values from the files
 * pass through Shown (Windows-1251 to UTF-8) and paths through platform::Utf8OfPath before they
 * reach any text. The small helpers in the anonymous namespace build single lines, which the
 * public functions gather into vectors and join with newlines, commas or spaces.
 * SaveReportMessages walks the report twice: it first collects the page names it needs, then
 * builds the messages file by file.
 */
#include "configurator/editormessages.h"

#include <cerrno>
#include <cstring>

#include "platform/file.h"
#include "platform/terminal.h"
#include "site/pageencoding.h"

// Each known errno value maps to a fixed phrase, and several values can share one (EACCES and
// EPERM). Zero means the status carries no system error. EDQUOT and ETXTBSY are guarded by #ifdef,
// so the switch still compiles where they are not defined.
std::string SystemErrorText(int error) {
  switch (error) {
    case 0:
      return "причина неизвестна";
    case EACCES:
    case EPERM:
      return "нет прав доступа";
    case ENOENT:
      return "файл или папка не существует";
    case ENOTDIR:
      return "часть пути не является папкой";
    case EISDIR:
      return "это папка, а не файл";
    case EROFS:
      return "файловая система доступна только для чтения";
    case ENOSPC:
      return "на диске нет места";
#ifdef EDQUOT
    case EDQUOT:
      return "превышена дисковая квота";
#endif
    case EFBIG:
      return "файл слишком велик";
    case EIO:
      return "ошибка ввода-вывода";
    case ENAMETOOLONG:
      return "слишком длинное имя файла";
    case ELOOP:
      return "слишком много символических ссылок в пути";
    case EMFILE:
    case ENFILE:
      return "открыто слишком много файлов";
    // EBUSY falls through to the same phrase as ETXTBSY where that code exists.
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
      return "файл занят";
    default:
      // The system's words are in the locale's encoding, which is UTF-8 wherever the
      // window runs on POSIX and plain English under the C runtime of Windows.
      return std::string(std::strerror(error)) + " (ошибка " + std::to_string(error) + ")";
  }
}

// A size refusal is told by the limit rather than by the system error. The shift gives whole
// mebibytes rounded down: a limit of 16777216 bytes shows as 16, and a limit of 1.5 MiB would show
// as 1.
std::string ReadFailureText(const platform::Status& status, std::uint64_t sizeLimit) {
  if (status.failure() == platform::FileFailure::kTooLarge) {
    return "файл больше допустимых " + std::to_string(sizeLimit >> 20) + " МиБ";
  }
  return SystemErrorText(status.systemError());
}

std::string FileNameShown(const std::string& path) {
  // Windows takes a slash for its separator too.
  constexpr std::string_view kSeparators = platform::kPathSeparator == '/' ? "/" : "\\/";
  const size_t slash = path.find_last_of(kSeparators);
  // A path with no separator is shown whole. A path that ends in a separator gives an empty name.
  return platform::Utf8OfPath(slash == std::string::npos ? path : path.substr(slash + 1));
}

std::string AppletFieldText(AppletField field) {
  switch (field) {
    case AppletField::kName:
      return "имя";
    case AppletField::kServer:
      return "сервер";
    case AppletField::kSender:
      return "камера";
    case AppletField::kStatistic:
      return "статистика";
    case AppletField::kFullScreen:
      return "полноэкранный режим";
    case AppletField::kAnonymousAccess:
      return "анонимный доступ";
    case AppletField::kWidth:
      return "ширина";
    case AppletField::kHeight:
      return "высота";
  }
  // Reached only for a value outside the enumerators, which gets an empty text.
  return std::string();
}

namespace {

// The separator goes only between parts, so an empty vector gives an empty string and a single
// part comes back unchanged.
std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (size_t index = 0; index < parts.size(); ++index) {
    if (index > 0) text += separator;
    text += parts[index];
  }
  return text;
}

// An 8-bit value of the files, as the messages show it.
std::string Shown(const std::string& ansi) { return Utf8FromWindows1251(ansi); }

// A value in «quotes», or a word for one that is not there.
std::string Quoted(const std::string& ansi, std::string_view absent) {
  // An empty value gets the caller's word, for example "нет", in place of empty quotes.
  return ansi.empty() ? std::string(absent) : "«" + Shown(ansi) + "»";
}

// The field an applet's attribute or PARAM carries, in words; an item of no field as it is.
std::string ItemText(const std::string& item) {
  // The item is compared byte for byte with each field's AppletFieldName. A field left out of this
  // list would be shown under its raw name.
  for (const AppletField field :
       {AppletField::kName, AppletField::kServer, AppletField::kSender, AppletField::kStatistic,
        AppletField::kFullScreen, AppletField::kAnonymousAccess, AppletField::kWidth,
        AppletField::kHeight}) {
    if (AppletFieldName(field) == item) return AppletFieldText(field);
  }
  return item;
}

// A path as messages name it.
std::string PathShown(const std::string& path) { return platform::Utf8OfPath(path); }

// Both values are quoted, or replaced by "нет" when empty. The kind decides which of them the
// sentence uses.
std::string ServerConflictLine(const ServerConflict& conflict) {
  const std::string server = "«" + Shown(conflict.server) + "»";
  const std::string camera = "«" + Shown(conflict.camera) + "»";
  const std::string inFile = Quoted(conflict.fileValue, "нет");
  const std::string inWindow = Quoted(conflict.windowValue, "нет");
  switch (conflict.kind) {
    case ServerConflict::Kind::kAddress:
      return "сервер " + server + ": адрес в файле " + inFile + ", в окне " + inWindow;
    case ServerConflict::Kind::kLogin:
      return "сервер " + server + ": логин в файле " + inFile + ", в окне " + inWindow;
    case ServerConflict::Kind::kPassword:
      // A password is not shown, here as anywhere else.
      return "сервер " + server + ": пароль изменён и в файле, и в окне";
    case ServerConflict::Kind::kCameraName:
      // Here an empty file value means the file dropped the camera, so the word is "удалена"
      // rather than "нет".
      return "камера " + camera + " сервера " + server + ": в файле " +
             Quoted(conflict.fileValue, "удалена") + ", в окне " + inWindow;
    case ServerConflict::Kind::kCameraDeleted:
      return "камера " + camera + " сервера " + server + ": в файле " + inFile + ", в окне удалена";
    case ServerConflict::Kind::kServerDeleted:
      // The side that deleted the server is read from windowValue: when it is empty, the window
      // deleted the server and the file changed it; otherwise the reverse.
      return conflict.windowValue.empty() ? "сервер " + server + ": в окне удалён, в файле изменён"
                                          : "сервер " + server + ": в файле удалён, в окне изменён";
    case ServerConflict::Kind::kServerAddedTwice:
      return "сервер " + server + ": добавлен и в файле (" + inFile + "), и в окне";
  }
  // Reached only for a kind outside the enumerators; the line then names just the server.
  return Shown(conflict.server);
}

}  // namespace

// The lines are joined by newlines, so no problems give an empty string. The applet caption and
// the value come from the page's 8-bit text, and the item is put into words through ItemText.
std::string WriteProblemsMessage(const std::vector<AppletWriteProblem>& problems) {
  std::vector<std::string> lines;
  for (const AppletWriteProblem& problem : problems) {
    const std::string applet = "Апплет «" + Shown(problem.caption) + "»: ";
    const std::string item = "«" + ItemText(problem.item) + "»";
    const std::string value = "«" + Shown(problem.value) + "»";
    switch (problem.kind) {
      case AppletWriteProblemKind::kNotCarried:
        lines.push_back(applet + "в странице нет параметра " + item + ", значение " + value +
                        " не сохранено.");
        break;
      case AppletWriteProblemKind::kRefused:
        lines.push_back(applet + "значение " + value + " параметра " + item +
                        " нельзя записать в страницу (в нём есть и одинарные, и двойные "
                        "кавычки или разметка апплета); оставлено прежнее.");
        break;
      case AppletWriteProblemKind::kOutsideEncoding:
        lines.push_back(applet + "значение " + value + " параметра " + item +
                        " не помещается в кодировку страницы; оставлено прежнее.");
        break;
    }
  }
  return Joined(lines, "\n");
}

// `path` is used as given, with no conversion, so the caller passes it already in UTF-8. Each
// conflict line is indented by two spaces under the heading.
std::string ServerConflictsQuestion(const std::string& path,
                                    const std::vector<ServerConflict>& conflicts) {
  std::vector<std::string> lines;
  for (const ServerConflict& conflict : conflicts)
    lines.push_back("  " + ServerConflictLine(conflict));
  return "Файл " + path + " изменён другой программой. Изменено и там, и в окне:\n" +
         Joined(lines, "\n") +
         "\n\nПерезаписать эти значения значениями из окна? Остальные изменения файла "
         "сохранятся.";
}

std::string PageConflictsQuestion(const std::vector<PageConflicts>& pages) {
  std::vector<std::string> lines;
  for (const PageConflicts& page : pages) {
    // A page whose conflict list is empty adds no line. Pages are named by file name only, not by
    // full path.
    for (const AppletConflict& conflict : page.conflicts) {
      lines.push_back("  " + FileNameShown(page.path) + ", апплет «" + Shown(conflict.caption) +
                      "», " + AppletFieldText(conflict.field) + ": на странице «" +
                      Shown(conflict.pageValue) + "», в окне «" + Shown(conflict.windowValue) +
                      "»");
    }
  }
  return "Другая программа изменила страницы, и те же значения изменены в окне:\n" +
         Joined(lines, "\n") +
         "\n\n«Из окна» сохраняет значения окна, «Из файла» оставляет значения страниц; "
         "остальные изменения сохраняются в обоих случаях. «Отмена» не сохраняет ничего.";
}

std::string AppletConflictsMessage(const std::vector<AppletConflict>& followedBindings,
                                   const std::vector<UnmatchedApplet>& unmatched) {
  std::vector<std::string> lines;
  // Values kept from the window's binding come first, then applets the page no longer holds
  // recognisably.
  for (const AppletConflict& conflict : followedBindings) {
    lines.push_back("Апплет «" + Shown(conflict.caption) + "», " + AppletFieldText(conflict.field) +
                    ": на странице «" + Shown(conflict.pageValue) + "», в окне «" +
                    Shown(conflict.windowValue) +
                    "»; сохранено значение окна, так как его знает конфигурация.");
  }
  for (const UnmatchedApplet& applet : unmatched) {
    const std::string caption = "«" + Shown(applet.caption) + "»";
    // kGone means the applet has vanished from the page. Any other reason is told as an ambiguity
    // among applets that share the caption.
    lines.push_back(applet.reason == UnmatchedReason::kGone
                        ? "Апплет " + caption +
                              " больше не найден на странице; его изменения не сохранены."
                        : "Апплет " + caption +
                              ": на странице теперь не понять, какой из апплетов с этим именем "
                              "изменён в окне; его изменения не сохранены.");
  }
  return Joined(lines, "\n");
}

std::vector<EditorMessage> SaveReportMessages(const SaveReport& report) {
  std::vector<EditorMessage> messages;
  // Pages written and pages held back because they need what stream.ini could not take.
  std::vector<std::string> written;
  std::vector<std::string> heldBack;
  for (const FileSaveReport& file : report.files) {
    // Only pages are counted; the stream.ini entry has `page` false and is handled in the loop
    // below.
    if (!file.page) continue;
    if (file.outcome == SaveOutcome::kWritten) written.push_back(FileNameShown(file.path));
    if (file.outcome == SaveOutcome::kHeldBack) heldBack.push_back(FileNameShown(file.path));
  }
  for (const FileSaveReport& file : report.files) {
    const std::string path = PathShown(file.path);
    const std::string reason = SystemErrorText(file.status.systemError());
    // The failure of stream.ini is the only message that lists held-back and written pages. Those
    // lists are added only when some page was held back, since otherwise the failure affected no
    // page.
    if (file.outcome == SaveOutcome::kFailed && !file.page) {
      std::string text = "Невозможно сохранить конфигурацию в файл " + path + ": " + reason + ".";
      if (!heldBack.empty()) {
        text +=
            "\n\nНе сохранены страницы, апплеты которых ссылаются на несохранённые изменения "
            "конфигурации: " +
            Joined(heldBack, ", ") + ".";
        text += written.empty() ? "\nДругих изменённых страниц нет."
                                : "\nСохранены страницы: " + Joined(written, ", ") + ".";
      }
      messages.push_back({text, "Ошибка", MessageIcon::kError});
    } else if (file.outcome == SaveOutcome::kFailed) {
      // The action, the file and the reason, all in the text: many desktops hide the title.
      const std::string action =
          file.status.failedReading() ? "Не удается открыть файл" : "Не удается сохранить файл";
      messages.push_back({action + " " + path + ": " + reason + ".", action, MessageIcon::kError});
    } else if (file.outcome == SaveOutcome::kDeleted) {
      const std::string action = "Страница удалена другой программой";
      messages.push_back({action + ": " + path +
                              "\n\nИзменения этой страницы не сохранены. Восстановите файл или "
                              "уберите страницу из списка.",
                          action, MessageIcon::kWarning});
    }
    // This check and the next do not depend on the outcome, so one file can give up to three
    // messages: its failure or deletion, its refused values, and its values merged with another
    // program's.
    if (!file.refused.empty()) {
      const std::string action = "Не все значения записаны в страницу";
      messages.push_back({action + " " + path + ":\n\n" + WriteProblemsMessage(file.refused),
                          action, MessageIcon::kWarning});
    }
    if (!file.followedBindings.empty() || !file.unmatched.empty()) {
      const std::string action = "Страница изменена другой программой";
      messages.push_back({action + ": " + path + "\n\n" +
                              AppletConflictsMessage(file.followedBindings, file.unmatched),
                          action, MessageIcon::kWarning});
    }
  }
  return messages;
}

// The names are grouped by kind, and the sentences always come in a fixed order (new, deleted,
// read again, kept) whatever the order of the input. For a.htm read again and b.htm appeared, the
// result is "Новые страницы: b.htm. Другая программа изменила a.htm: прочитано заново." With no
// changes, the result is empty.
std::string OutsideChangesStatus(const std::vector<OutsideChange>& changes) {
  std::vector<std::string> reread;
  std::vector<std::string> kept;
  std::vector<std::string> appeared;
  std::vector<std::string> deleted;
  for (const OutsideChange& change : changes) {
    const std::string name = FileNameShown(change.path);
    switch (change.kind) {
      case OutsideChange::Kind::kReread:
        reread.push_back(name);
        break;
      case OutsideChange::Kind::kKeptForMerge:
        kept.push_back(name);
        break;
      case OutsideChange::Kind::kAppeared:
        appeared.push_back(name);
        break;
      case OutsideChange::Kind::kDeleted:
        deleted.push_back(name);
        break;
    }
  }
  std::vector<std::string> status;
  if (!appeared.empty()) status.push_back("Новые страницы: " + Joined(appeared, ", ") + ".");
  if (!deleted.empty()) status.push_back(Joined(deleted, ", ") + " удалена другой программой.");
  if (!reread.empty()) {
    status.push_back("Другая программа изменила " + Joined(reread, ", ") + ": прочитано заново.");
  }
  if (!kept.empty()) {
    status.push_back("Другая программа изменила " + Joined(kept, ", ") +
                     ": ваши изменения будут сохранены поверх её изменений.");
  }
  return Joined(status, " ");
}

std::string UnreadablePagesMessage(const std::vector<DocumentPage>& pages) {
  std::vector<std::string> lines;
  for (const DocumentPage& page : pages) {
    // Only pages whose read failed get a line. A size refusal names CHTMLParser's page limit.
    if (page.readStatus.ok()) continue;
    lines.push_back(PathShown(page.path) + ": " +
                    ReadFailureText(page.readStatus, CHTMLParser::kPageSizeLimit));
  }
  // The empty result lets the caller tell nothing when every page was read; the number in
  // parentheses counts only the failed pages.
  if (lines.empty()) return std::string();
  return "Не удается прочитать страницы (" + std::to_string(lines.size()) +
         "); они показаны без апплетов и не сохраняются:\n" + Joined(lines, "\n");
}
