// programicon: writes the configurator's program icon, as the program paints it, into
// an icon theme folder: FOLDER/<side>x<side>/apps/NAME.png for every side given. The
// build runs it to make the icons that the installation puts into the hicolor theme.

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

#include "configurator/pictures.h"

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: programicon FOLDER NAME SIDE...\n");
    return 2;
  }
  const QDir theme(QString::fromLocal8Bit(argv[1]));
  const QString name = QString::fromLocal8Bit(argv[2]);
  const QIcon icon = pictures::ProgramIcon();
  for (int index = 3; index < argc; ++index) {
    const int side = std::atoi(argv[index]);
    // The icon holds a picture painted for each side it offers; any other side
    // would come out scaled, and blurred.
    if (!icon.availableSizes().contains(QSize(side, side))) {
      std::fprintf(stderr, "programicon: the program icon has no %s pixel picture\n", argv[index]);
      return 1;
    }
    const QString folder = QStringLiteral("%1x%1/apps").arg(side);
    const QString path = theme.filePath(folder + QLatin1Char('/') + name + ".png");
    const QPixmap picture = icon.pixmap(QSize(side, side));
    if (!theme.mkpath(folder) || picture.size() != QSize(side, side) || !picture.save(path)) {
      std::fprintf(stderr, "programicon: cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
