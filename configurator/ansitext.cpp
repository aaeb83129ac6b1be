/*
 * Converts between Windows-1251 bytes and QString through the platform's UTF-16 converter, reading
 * and building QString's UTF-16 storage directly.
 */
#include "configurator/ansitext.h"

#include "platform/codepage.h"

QString FromAnsi(std::string_view text) {
  const std::u16string units = platform::Windows1251ToUtf16(text);
  return QString(reinterpret_cast<const QChar*>(units.data()),
                 static_cast<qsizetype>(units.size()));
}

std::string ToAnsi(const QString& text) { return platform::Utf16ToWindows1251(Utf16Of(text)); }

std::u16string_view Utf16Of(const QString& text) {
  // Borrows QString's buffer without copying; size() counts UTF-16 units, not characters.
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}
