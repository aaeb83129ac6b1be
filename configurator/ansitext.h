#pragma once

#include <QString>
#include <string>
#include <string_view>

// The configurator's 8-bit texts (stream.ini, applet values) are Windows-1251; the
// windows work with QString. These convert at that edge, with the kit's one converter.
QString FromAnsi(std::string_view text);
// A character Windows-1251 cannot hold becomes "?": check typed texts before (see
// storabletext.h).
std::string ToAnsi(const QString& text);

// The UTF-16 units of `text`, valid while it lives and is not changed.
std::u16string_view Utf16Of(const QString& text);

// A UTF-8 text of the shared layer (windowtexts.h and the like).
inline QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
