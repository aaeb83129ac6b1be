/*
 * Builds the Russian texts the configurator shows: field names, per-applet write problems,
 * questions about conflicts between the window and files changed by another program, the messages
 * after a save, a status line about outside changes and a list of unreadable pages. Each function
 * turns the structured results it is given into lines collected in a QStringList and joined.
 * Values pass through FromAnsi, paths through PathText, and pages are named by their file name
 * only. SaveReportMessages walks a save report twice: first to list written and held-back pages,
 * then to emit the messages for each file.
 */
#include "configurator/messagetexts.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "configurator/ansitext.h"
#include "configurator/pathtext.h"
#include "configurator/systemerror.h"

// Gives the Russian word for each applet field, used in conflict lines and as the translation of
// write-problem items.
QString AppletFieldText(AppletField field) {
  switch (field) {
    case AppletField::kName:
      return QStringLiteral("имя");
    case AppletField::kServer:
      return QStringLiteral("сервер");
    case AppletField::kSender:
      return QStringLiteral("камера");
    case AppletField::kStatistic:
      return QStringLiteral("статистика");
    case AppletField::kFullScreen:
      return QStringLiteral("полноэкранный режим");
    case AppletField::kAnonymousAccess:
      return QStringLiteral("анонимный доступ");
    case AppletField::kWidth:
      return QStringLiteral("ширина");
    case AppletField::kHeight:
      return QStringLiteral("высота");
  }
  // Reached only for a value outside the enumeration, which gets an empty word.
  return QString();
}

namespace {

// The field an applet's attribute or PARAM carries, in words; an item of no field as it is.
QString ItemText(const std::string& item) {
  // Compares the raw item with each field's name in turn; a field left out of this list would be
  // shown under its raw name.
  for (const AppletField field :
       {AppletField::kName, AppletField::kServer, AppletField::kSender, AppletField::kStatistic,
        AppletField::kFullScreen, AppletField::kAnonymousAccess, AppletField::kWidth,
        AppletField::kHeight}) {
    if (AppletFieldName(field) == item) return AppletFieldText(field);
  }
  // An item that names no field is shown as given, its bytes read as Latin-1.
  return QString::fromLatin1(item);
}

// A page's file name, as the lines of a message name it.
QString PageName(const std::string& path) { return QFileInfo(PathText(path)).fileName(); }

}  // namespace

// One line per problem, in the order given, joined by newlines; an empty list gives an empty
// string.
QString WriteProblemsMessage(const std::vector<AppletWriteProblem>& problems) {
  QStringList lines;
  for (const AppletWriteProblem& problem : problems) {
    const QString item = ItemText(problem.item);
    const QString applet = FromAnsi(problem.caption);
    const QString value = FromAnsi(problem.value);
    switch (problem.kind) {
      case AppletWriteProblemKind::kNotCarried:
        lines << QStringLiteral(
                     "Апплет «%1»: в странице нет параметра «%2», значение «%3» не "
                     "сохранено.")
                     .arg(applet, item, value);
        break;
      case AppletWriteProblemKind::kRefused:
        // The text names %3 before %2; arg fills the markers by number, so applet, item and value
        // still land in their places.
        lines << QStringLiteral(
                     "Апплет «%1»: значение «%3» параметра «%2» нельзя записать в "
                     "страницу (в нём есть и одинарные, и двойные кавычки или "
                     "разметка апплета); оставлено прежнее.")
                     .arg(applet, item, value);
        break;
      case AppletWriteProblemKind::kOutsideEncoding:
        lines << QStringLiteral(
                     "Апплет «%1»: значение «%3» параметра «%2» не помещается в "
                     "кодировку страницы; оставлено прежнее.")
                     .arg(applet, item, value);
        break;
    }
  }
  return lines.join('\n');
}

namespace {

// A value in quotes, or a word for one that is not there.
QString Shown(const std::string& value, const QString& absent) {
  // An empty value counts as absent and is replaced by the given word, for example «нет»; any
  // other value is shown in guillemets.
  return value.empty() ? absent : QStringLiteral("«%1»").arg(FromAnsi(value));
}

QString ServerConflictLine(const ServerConflict& conflict) {
  const QString server = FromAnsi(conflict.server);
  const QString camera = FromAnsi(conflict.camera);
  // File and window values default to «нет»; the camera-name case passes «удалена» instead for a
  // missing file value.
  const QString inFile = Shown(conflict.fileValue, QStringLiteral("нет"));
  const QString inWindow = Shown(conflict.windowValue, QStringLiteral("нет"));
  switch (conflict.kind) {
    case ServerConflict::Kind::kAddress:
      return QStringLiteral("сервер «%1»: адрес в файле %2, в окне %3")
          .arg(server, inFile, inWindow);
    case ServerConflict::Kind::kLogin:
      return QStringLiteral("сервер «%1»: логин в файле %2, в окне %3")
          .arg(server, inFile, inWindow);
    case ServerConflict::Kind::kPassword:
      // A password is not shown, here as anywhere else.
      return QStringLiteral("сервер «%1»: пароль изменён и в файле, и в окне").arg(server);
    case ServerConflict::Kind::kCameraName:
      return QStringLiteral("камера «%1» сервера «%2»: в файле %3, в окне %4")
          .arg(camera, server, Shown(conflict.fileValue, QStringLiteral("удалена")), inWindow);
    case ServerConflict::Kind::kCameraDeleted:
      return QStringLiteral("камера «%1» сервера «%2»: в файле %3, в окне удалена")
          .arg(camera, server, inFile);
    case ServerConflict::Kind::kServerDeleted:
      // The side that deleted the server is read from the window value: empty means it was deleted
      // in the window and changed in the file, otherwise the reverse.
      return conflict.windowValue.empty()
                 ? QStringLiteral("сервер «%1»: в окне удалён, в файле изменён").arg(server)
                 : QStringLiteral("сервер «%1»: в файле удалён, в окне изменён").arg(server);
    case ServerConflict::Kind::kServerAddedTwice:
      // Only the file's address is shown; the window's value is not used in this line.
      return QStringLiteral("сервер «%1»: добавлен и в файле (%2), и в окне").arg(server, inFile);
  }
  // Reached only for a kind outside the enumeration: the line is the bare server name.
  return server;
}

}  // namespace

QString ServerConflictsQuestion(const QString& path, const std::vector<ServerConflict>& conflicts) {
  QStringList lines;
  // Each conflict becomes one line indented by two spaces under the question's heading.
  for (const ServerConflict& conflict : conflicts) lines << "  " + ServerConflictLine(conflict);
  return QStringLiteral(
             "Файл %1 изменён другой программой. Изменено и там, и в окне:\n%2\n\n"
             "Перезаписать эти значения значениями из окна? Остальные изменения "
             "файла сохранятся.")
      .arg(path, lines.join('\n'));
}

// Lines run page by page and, within a page, conflict by conflict, each naming the page by file
// name, the applet, the field and both values.
QString PageConflictsQuestion(const std::vector<PageConflicts>& pages) {
  QStringList lines;
  for (const PageConflicts& page : pages) {
    for (const AppletConflict& conflict : page.conflicts) {
      lines << QStringLiteral("  %1, апплет «%2», %3: на странице «%4», в окне «%5»")
                   .arg(PageName(page.path), FromAnsi(conflict.caption),
                        AppletFieldText(conflict.field), FromAnsi(conflict.pageValue),
                        FromAnsi(conflict.windowValue));
    }
  }
  return QStringLiteral(
             "Другая программа изменила страницы, и те же значения изменены в окне:\n%1\n\n"
             "«Из окна» сохраняет значения окна, «Из файла» оставляет значения страниц; "
             "остальные изменения сохраняются в обоих случаях. «Отмена» не сохраняет "
             "ничего.")
      .arg(lines.join('\n'));
}

// Conflicts where the window's value was kept come first, then the applets that could not be
// matched; kGone selects the not-found text, any other reason the text about several applets with
// the same name.
QString AppletConflictsMessage(const std::vector<AppletConflict>& followedBindings,
                               const std::vector<UnmatchedApplet>& unmatched) {
  QStringList lines;
  for (const AppletConflict& conflict : followedBindings) {
    lines << QStringLiteral(
                 "Апплет «%1», %2: на странице «%3», в окне «%4»; сохранено значение окна, "
                 "так как его знает конфигурация.")
                 .arg(FromAnsi(conflict.caption), AppletFieldText(conflict.field),
                      FromAnsi(conflict.pageValue), FromAnsi(conflict.windowValue));
  }
  for (const UnmatchedApplet& applet : unmatched) {
    const QString caption = FromAnsi(applet.caption);
    lines << (applet.reason == UnmatchedReason::kGone
                  ? QStringLiteral("Апплет «%1» больше не найден на странице; его изменения не "
                                   "сохранены.")
                        .arg(caption)
                  : QStringLiteral(
                        "Апплет «%1»: на странице теперь не понять, какой из апплетов с этим "
                        "именем изменён в окне; его изменения не сохранены.")
                        .arg(caption));
  }
  return lines.join('\n');
}

// Only pages enter the written and held-back lists, and those lists appear only in the message for
// a failed non-page file, telling which pages were kept back because of it and which were saved.
std::vector<WindowMessage> SaveReportMessages(const SaveReport& report) {
  std::vector<WindowMessage> messages;
  // Pages written and pages held back because they need what stream.ini could not take.
  QStringList written;
  QStringList heldBack;
  for (const FileSaveReport& file : report.files) {
    if (!file.page) continue;
    if (file.outcome == SaveOutcome::kWritten) written << PageName(file.path);
    if (file.outcome == SaveOutcome::kHeldBack) heldBack << PageName(file.path);
  }
  // One file can yield up to three messages, in this order: one for its failure or deletion, one
  // for refused values, and one for kept bindings or unmatched applets.
  for (const FileSaveReport& file : report.files) {
    const QString path = PathText(file.path);
    const QString reason = SystemErrorText(file.status.systemError());
    if (file.outcome == SaveOutcome::kFailed && !file.page) {
      QString text =
          QStringLiteral("Невозможно сохранить конфигурацию в файл %1: %2.").arg(path, reason);
      // The page lists are added only when some page was held back; the written list, or a note
      // that no other page was changed, follows.
      if (!heldBack.isEmpty()) {
        text += QStringLiteral(
                    "\n\nНе сохранены страницы, апплеты которых ссылаются на несохранённые "
                    "изменения конфигурации: %1.")
                    .arg(heldBack.join(", "));
        text += written.isEmpty()
                    ? QStringLiteral("\nДругих изменённых страниц нет.")
                    : QStringLiteral("\nСохранены страницы: %1.").arg(written.join(", "));
      }
      messages.push_back({text, QStringLiteral("Ошибка"), MessageIcon::kError});
    } else if (file.outcome == SaveOutcome::kFailed) {
      // The action, the file and the reason, all in the text: many desktops hide the title.
      const QString action = file.status.failedReading()
                                 ? QStringLiteral("Не удается открыть файл")
                                 : QStringLiteral("Не удается сохранить файл");
      messages.push_back(
          {QStringLiteral("%1 %2: %3.").arg(action, path, reason), action, MessageIcon::kError});
    } else if (file.outcome == SaveOutcome::kDeleted) {
      const QString action = QStringLiteral("Страница удалена другой программой");
      messages.push_back({QStringLiteral("%1: %2\n\nИзменения этой страницы не сохранены. "
                                         "Восстановите файл или уберите страницу из списка.")
                              .arg(action, path),
                          action, MessageIcon::kWarning});
    }
    // Refused values are reported whatever the outcome, so a written page can still bring this
    // warning.
    if (!file.refused.empty()) {
      const QString action = QStringLiteral("Не все значения записаны в страницу");
      messages.push_back(
          {QStringLiteral("%1 %2:\n\n%3").arg(action, path, WriteProblemsMessage(file.refused)),
           action, MessageIcon::kWarning});
    }
    // Either list alone is enough for the warning; AppletConflictsMessage puts both into one text.
    if (!file.followedBindings.empty() || !file.unmatched.empty()) {
      const QString action = QStringLiteral("Страница изменена другой программой");
      messages.push_back(
          {QStringLiteral("%1: %2\n\n%3")
               .arg(action, path, AppletConflictsMessage(file.followedBindings, file.unmatched)),
           action, MessageIcon::kWarning});
    }
  }
  return messages;
}

// Sorts the pages into four groups by kind and writes one sentence for each non-empty group,
// always in the order new, deleted, reread, kept; the sentences are joined by spaces into one
// status line, empty when there are no changes.
QString OutsideChangesStatus(const std::vector<OutsideChange>& changes) {
  QStringList reread;
  QStringList kept;
  QStringList appeared;
  QStringList deleted;
  for (const OutsideChange& change : changes) {
    const QString name = PageName(change.path);
    switch (change.kind) {
      case OutsideChange::Kind::kReread:
        reread << name;
        break;
      case OutsideChange::Kind::kKeptForMerge:
        kept << name;
        break;
      case OutsideChange::Kind::kAppeared:
        appeared << name;
        break;
      case OutsideChange::Kind::kDeleted:
        deleted << name;
        break;
    }
  }
  QStringList status;
  if (!appeared.isEmpty()) {
    status << QStringLiteral("Новые страницы: %1.").arg(appeared.join(", "));
  }
  if (!deleted.isEmpty()) {
    status << QStringLiteral("%1 удалена другой программой.").arg(deleted.join(", "));
  }
  if (!reread.isEmpty()) {
    status
        << QStringLiteral("Другая программа изменила %1: прочитано заново.").arg(reread.join(", "));
  }
  if (!kept.isEmpty()) {
    status << QStringLiteral(
                  "Другая программа изменила %1: ваши изменения будут сохранены "
                  "поверх её изменений.")
                  .arg(kept.join(", "));
  }
  return status.join(' ');
}

// Lists only the pages whose read status is not ok, one line each with its path and the failure;
// with none the result is an empty string, and the heading's number is the count of listed pages.
QString UnreadablePagesMessage(const std::vector<DocumentPage>& pages) {
  QStringList lines;
  for (const DocumentPage& page : pages) {
    if (page.readStatus.ok()) continue;
    lines << QStringLiteral("%1: %2").arg(
        PathText(page.path), ReadFailureText(page.readStatus, CHTMLParser::kPageSizeLimit));
  }
  if (lines.isEmpty()) return QString();
  return QStringLiteral(
             "Не удается прочитать страницы (%1); они показаны без апплетов и не "
             "сохраняются:\n%2")
      .arg(QString::number(lines.size()), lines.join('\n'));
}
