// windowspictures: writes the configurator's pictures, as the Qt configurator paints
// them, into FOLDER as the icons, bitmaps and resource script of the Windows window.
// The files are kept in winconfigurator/pictures; a test compares them with the painter.

#include <QGuiApplication>
#include <cstdio>

#include "tools/windowspictures/picturefiles.h"

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: windowspictures FOLDER\n");
    return 2;
  }
  const picturefiles::PaintedFiles painted = picturefiles::PaintFiles();
  QString failure = painted.failure;
  if (failure.isEmpty())
    failure = picturefiles::WriteFiles(QString::fromLocal8Bit(argv[1]), painted.files);
  if (!failure.isEmpty()) {
    std::fprintf(stderr, "windowspictures: %s\n", qPrintable(failure));
    return 1;
  }
  return 0;
}
