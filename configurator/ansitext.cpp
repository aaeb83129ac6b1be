#include "configurator/ansitext.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr const char* kAnsiCodePage = "windows-1251";
}

QString FromAnsi(std::string_view text) {
  QStringDecoder decoder(kAnsiCodePage);
  return decoder(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

std::string ToAnsi(const QString& text) {
  QStringEncoder encoder(kAnsiCodePage);
  const QByteArray bytes = encoder(text);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}
