#pragma once

#include <QFile>
#include <QString>
#include <string>

// A path as the file system holds it (bytes, as the site document keeps it) and as the
// window shows it, in the locale's encoding of file names.
inline QString PathText(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

inline std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }
