#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// The configurator's pictures as the files of a Windows resource script: an .ico or
// .bmp file for each, the script pictures.rc naming them, and pictureids.h with their
// numeric IDs for the script and for C++.
namespace picturefiles {

struct PictureFile {
  QString name;  // inside the folder the files go to
  QByteArray bytes;
};

struct PaintedFiles {
  std::vector<PictureFile> files;
  QString failure;  // which picture could not be written; empty when all were
};

// Every file, from the pictures as the painter draws them now. Needs a QGuiApplication.
PaintedFiles PaintFiles();

// Writes `files` into `folder`, made when missing. The file that could not be written,
// with the reason, or empty.
QString WriteFiles(const QString& folder, const std::vector<PictureFile>& files);

}  // namespace picturefiles
