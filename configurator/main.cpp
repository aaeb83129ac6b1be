// LMConfigurator: edits stream.ini and binds cameras to the viewer applets of the
// web pages. Its folders come from the system-wide settings of the installation.

#include <QApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

#include "configurator/wndmain.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Qt's own dialogs and buttons speak Russian, like the program (when the distribution's
  // translations are installed).
  QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral("qtbase_ru"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTexts);
  }
  const QSettings installation(QSettings::SystemScope, QStringLiteral("Lumetra"));
  TwndMain wndMain(installation.value("http_video_path").toString(),
                   installation.value("http_video_ini_path").toString());
  wndMain.show();
  return application.exec();
}
