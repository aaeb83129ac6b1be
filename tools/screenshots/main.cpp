// screenshots: shows the configurator's windows as the program shows them, on the
// settings the program itself reads, and saves a PNG picture of each into the folder
// given on the command line: the main window as it opens, with the applet of a UTF-8 page
// selected, made larger with a camera's applets listed, on a large site, the dialogs and
// the box of a save that failed.
// scripts/screenshots runs it under Xvfb.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>
#include <cerrno>
#include <cstdio>

#include "configurator/ansitext.h"
#include "configurator/editormessages.h"
#include "configurator/wndabout.h"
#include "configurator/wndcredentials.h"
#include "configurator/wndmain.h"
#include "tools/largesite/largesite.h"

namespace {

bool Save(QWidget& window, const QDir& folder, const QString& name) {
  QTest::qWait(200);  // let the window settle: layout, fonts, the first paint
  const QString path = folder.filePath(name);
  if (!window.grab().save(path)) {
    std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: screenshots OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  QDir().mkpath(folder.path());

  const QSettings installation(QSettings::SystemScope, QStringLiteral("Lumetra"));
  TwndMain wndMain(installation.value("http_video_path").toString(),
                   installation.value("http_video_ini_path").toString());
  wndMain.show();
  wndMain.activateWindow();
  wndMain.FormActivate();
  bool saved = Save(wndMain, folder, "main-window.png");

  // The same window with the first applet of the pages selected, its settings shown (the
  // demo's first page is in UTF-8).
  auto* pages = wndMain.findChild<QTreeWidget*>("tvHTML");
  for (int index = 0; index < pages->topLevelItemCount(); ++index) {
    if (pages->topLevelItem(index)->childCount() == 0) continue;
    pages->setCurrentItem(pages->topLevelItem(index)->child(0));
    pages->setFocus();
    break;
  }
  saved = Save(wndMain, folder, "main-window-applet.png") && saved;

  // Larger, with the first camera selected: the panel lists the applets bound to it.
  auto* cameras = wndMain.findChild<QTreeWidget*>("tvConfiguration");
  wndMain.resize(900, 700);
  if (QTreeWidgetItem* server = cameras->topLevelItem(0)) {
    cameras->setCurrentItem(server->childCount() > 0 ? server->child(0) : server);
    cameras->setFocus();
  }
  saved = Save(wndMain, folder, "main-window-resized.png") && saved;

  // The credentials dialog as it opens for the first server.
  TwndCredentials& credentials = wndMain.credentials();
  if (!wndMain.document().servers().empty()) {
    const TConfServer& server = wndMain.document().servers().front();
    credentials.SetCredentials(FromAnsi(server.Login), FromAnsi(server.Password));
  }
  credentials.show();
  saved = Save(credentials, folder, "credentials.png") && saved;
  credentials.hide();

  TwndAbout about(&wndMain);
  about.show();
  saved = Save(about, folder, "about.png") && saved;
  about.hide();

  // A save that failed, as its box tells it: the action, the file and the reason.
  SaveReport failed;
  FileSaveReport page;
  page.path = wndMain.document().pages().empty() ? "/srv/www/index.htm"
                                                 : wndMain.document().pages().front().path;
  page.page = 0;
  page.outcome = SaveOutcome::kFailed;
  page.status = platform::Status::Failed(platform::FileFailure::kCannotWrite, EACCES);
  failed.files.push_back(page);
  const EditorMessage message = SaveReportMessages(failed).front();
  QMessageBox failure(QMessageBox::Critical, QString::fromStdString(message.caption),
                      QString::fromStdString(message.text), QMessageBox::Ok, &wndMain);
  failure.show();
  saved = Save(failure, folder, "save-failed.png") && saved;
  failure.hide();

  // The bind dialog for the selected applet, the demo's cameras to choose from.
  wndMain.SetDialogRunner([&](QDialog& dialog) {
    dialog.show();
    saved = Save(dialog, folder, "bind-dialog.png") && saved;
    return int{QDialog::Rejected};
  });
  pages->setFocus();
  if (QAction* bind = wndMain.findChild<QAction*>("acBindApplet")) bind->trigger();

  // A large site: 1,000 pages and 500 servers, written beside the pictures.
  const QString site = folder.filePath("large-site");
  largesite::Write(QFile::encodeName(site + "/www").toStdString(),
                   QFile::encodeName(site + "/config").toStdString());
  TwndMain large(site + "/www", site + "/config");
  large.resize(900, 700);
  large.show();
  large.activateWindow();
  large.FormActivate();
  saved = Save(large, folder, "large-site.png") && saved;
  return saved ? 0 : 1;
}
