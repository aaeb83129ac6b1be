#pragma once

#include <QObject>

#include "configurator/sitedocument.h"

class QFileSystemWatcher;
class QTimer;

// Watches the folders that hold a document's files (the web root, the folders of pages
// added from elsewhere, stream.ini's folder) and tells once a burst of changes in them
// has settled. Folders, not files: a file replaced by a rename loses its watch, and a
// thousand pages must not take a thousand watches.
class SiteWatcher : public QObject {
  Q_OBJECT

 public:
  explicit SiteWatcher(QObject* parent = nullptr);

  // Adds the folders of `document`'s files that are not watched yet.
  void Watch(const SiteDocument& document);
  // Tells soon, as if a folder had changed: a file written in place changes no folder.
  void LookSoon();

 signals:
  void FilesMayHaveChanged();

 private:
  QFileSystemWatcher* watcher_ = nullptr;
  QTimer* settle_ = nullptr;
};
