#include "configurator/messagetexts.h"

#include <QStringList>

#include "configurator/ansitext.h"

QString RefusedTextMessage(const TextCheck& check) {
  switch (check.problem) {
    case TextProblem::kNone:
      return QString();
    case TextProblem::kOutsideWindows1251: {
      const QString character = QString::fromUcs4(&check.character, 1);
      const QString code =
          QString::number(static_cast<uint>(check.character), 16).toUpper().rightJustified(4, '0');
      return QStringLiteral("Символ «%1» (U+%2) нельзя сохранить: настройки и значения "
                            "апплетов хранятся в кодировке Windows-1251, в которой его нет.")
          .arg(character, code);
    }
    case TextProblem::kBlankAtEnd:
      return QStringLiteral("Пробелы в начале и в конце текста не сохраняются в stream.ini. "
                            "Уберите их.");
    case TextProblem::kEnclosingQuotes:
      return QStringLiteral("Кавычки вокруг всего текста не сохраняются в stream.ini. "
                            "Уберите их.");
  }
  return QString();
}

QString WriteProblemsMessage(const std::vector<AppletWriteProblem>& problems) {
  QStringList lines;
  for (const AppletWriteProblem& problem : problems) {
    const QString item = QString::fromLatin1(problem.item);
    const QString applet = FromAnsi(problem.caption);
    const QString value = FromAnsi(problem.value);
    switch (problem.kind) {
      case AppletWriteProblemKind::kNotCarried:
        lines << QStringLiteral("Апплет «%1»: в странице нет параметра %2, значение «%3» не "
                                "сохранено.")
                     .arg(applet, item, value);
        break;
      case AppletWriteProblemKind::kRefused:
        lines << QStringLiteral("Апплет «%1»: значение «%3» параметра %2 нельзя записать в "
                                "страницу (в нём есть и одинарные, и двойные кавычки или "
                                "разметка апплета); оставлено прежнее.")
                     .arg(applet, item, value);
        break;
      case AppletWriteProblemKind::kOutsideEncoding:
        lines << QStringLiteral("Апплет «%1»: значение «%3» параметра %2 не помещается в "
                                "кодировку страницы; оставлено прежнее.")
                     .arg(applet, item, value);
        break;
    }
  }
  return lines.join('\n');
}
