/*
 * Maps errno values to short Russian reasons, giving one text to errors a user cannot tell apart
 * (EACCES and EPERM, EMFILE and ENFILE, EBUSY and ETXTBSY). ReadFailureText handles the size
 * refusal that a Status reports apart from any system error.
 */
#include "configurator/systemerror.h"

#include <cerrno>
#include <cstring>

QString SystemErrorText(int error) {
  switch (error) {
    // Zero means no system error was recorded.
    case 0:
      return QStringLiteral("причина неизвестна");
    case EACCES:
    case EPERM:
      return QStringLiteral("нет прав доступа");
    case ENOENT:
      return QStringLiteral("файл или папка не существует");
    case ENOTDIR:
      return QStringLiteral("часть пути не является папкой");
    case EISDIR:
      return QStringLiteral("это папка, а не файл");
    case EROFS:
      return QStringLiteral("файловая система доступна только для чтения");
    case ENOSPC:
      return QStringLiteral("на диске нет места");
    case EDQUOT:
      return QStringLiteral("превышена дисковая квота");
    case EFBIG:
      return QStringLiteral("файл слишком велик");
    case EIO:
      return QStringLiteral("ошибка ввода-вывода");
    case ENAMETOOLONG:
      return QStringLiteral("слишком длинное имя файла");
    case ELOOP:
      return QStringLiteral("слишком много символических ссылок в пути");
    case EMFILE:
    case ENFILE:
      return QStringLiteral("открыто слишком много файлов");
    case EBUSY:
    case ETXTBSY:
      return QStringLiteral("файл занят");
    default:
      // An unlisted error is told by strerror, read in the local 8-bit encoding, then its number,
      // e.g. "<system text> (ошибка 42)".
      return QStringLiteral("%1 (ошибка %2)")
          .arg(QString::fromLocal8Bit(std::strerror(error)))
          .arg(error);
  }
}

QString ReadFailureText(const platform::Status& status, std::uint64_t sizeLimit) {
  if (status.failure() == platform::FileFailure::kTooLarge) {
    // Shifting out 20 bits gives whole mebibytes, rounded down: a limit of 5 MiB plus one byte
    // still reads 5.
    return QStringLiteral("файл больше допустимых %1 МиБ").arg(QString::number(sizeLimit >> 20));
  }
  // Any other failure is told from the errno kept in the status.
  return SystemErrorText(status.systemError());
}
