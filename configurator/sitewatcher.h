#pragma once

#include <QObject>

#include "configurator/sitedocument.h"

class QFileSystemWatcher;
class QTimer;

// Watches a document's files and the folders that hold them (the web root, the folders
// of pages added from elsewhere, stream.ini's folder), and tells once a burst of changes
// has settled. A folder tells of files created, removed or replaced by a rename; a file
// tells of being written in place, which changes no folder. Up to kFileLimit files are
// watched, stream.ini first; beyond them the folders and the window's activation still
// tell.
class SiteWatcher : public QObject {
  Q_OBJECT

 public:
  static constexpr qsizetype kFileLimit = 4000;

  explicit SiteWatcher(QObject* parent = nullptr);

  // Watches the folders and files of `document` that are not watched yet, again a file
  // whose watch went with it (a file replaced by a rename is a new file), and no longer
  // the files `document` left.
  void Watch(const SiteDocument& document);
  // Tells soon, as if a folder had changed: a file written in place changes no folder.
  void LookSoon();

 signals:
  void FilesMayHaveChanged();

 private:
  QFileSystemWatcher* watcher_ = nullptr;
  QTimer* settle_ = nullptr;
};
