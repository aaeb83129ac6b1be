/*
 * Turns a document's watch list into paths for a QFileSystemWatcher and folds the watcher's change
 * signals into one FilesMayHaveChanged. Folder and file changes both restart a 200 ms single-shot
 * timer, so a burst of changes ends in a single timeout, and LookSoon restarts the same timer by
 * hand. Watch can be called again after each change: it only adds paths not yet watched and drops
 * files the document no longer lists.
 */
#include "configurator/sitewatcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>
#include <QTimer>

#include "configurator/pathtext.h"
#include "configurator/watchlist.h"

SiteWatcher::SiteWatcher(QObject* parent)
    : QObject(parent), watcher_(new QFileSystemWatcher(this)), settle_(new QTimer(this)) {
  // Another program's save comes as a burst of changes: one look after the last.
  settle_->setSingleShot(true);
  settle_->setInterval(200);
  // Every signal restarts the timer, so the timeout comes 200 ms after the last change of a burst;
  // qOverload picks the start() that takes no interval.
  connect(watcher_, &QFileSystemWatcher::directoryChanged, settle_, qOverload<>(&QTimer::start));
  connect(watcher_, &QFileSystemWatcher::fileChanged, settle_, qOverload<>(&QTimer::start));
  connect(settle_, &QTimer::timeout, this, &SiteWatcher::FilesMayHaveChanged);
}

void SiteWatcher::Watch(const SiteDocument& document) {
  const WatchList list = WatchListOf(document, kFileLimit);
  QStringList folders;
  for (const std::string& folder : list.folders) folders << PathText(folder);
  QStringList files;
  for (const std::string& file : list.files) files << PathText(file);

  const QStringList watchedFolders = watcher_->directories();
  for (const QString& folder : folders) {
    // A folder that does not exist is skipped; folders are only ever added here.
    if (!watchedFolders.contains(folder) && QFileInfo(folder).isDir()) watcher_->addPath(folder);
  }
  const QSet<QString> wanted(files.begin(), files.end());
  // A file whose watch the watcher dropped no longer appears here, so the loop below adds it back.
  const QStringList watchedFiles = watcher_->files();
  QStringList gone;
  for (const QString& file : watchedFiles) {
    if (!wanted.contains(file)) gone << file;
  }
  // Removed in one batch, as the files below are added in one.
  if (!gone.isEmpty()) watcher_->removePaths(gone);
  const QSet<QString> watched(watchedFiles.begin(), watchedFiles.end());
  QStringList added;
  for (const QString& file : files) {
    // A listed path that is not an existing file is skipped, e.g. a page deleted by another
    // program.
    if (!watched.contains(file) && QFileInfo(file).isFile()) added << file;
  }
  if (!added.isEmpty()) watcher_->addPaths(added);
}

void SiteWatcher::LookSoon() { settle_->start(); }
