#include "configurator/sitewatcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <set>

#include "configurator/pathtext.h"

SiteWatcher::SiteWatcher(QObject* parent)
    : QObject(parent), watcher_(new QFileSystemWatcher(this)), settle_(new QTimer(this)) {
  // Another program's save comes as a burst of changes: one look after the last.
  settle_->setSingleShot(true);
  settle_->setInterval(200);
  connect(watcher_, &QFileSystemWatcher::directoryChanged, settle_, qOverload<>(&QTimer::start));
  connect(settle_, &QTimer::timeout, this, &SiteWatcher::FilesMayHaveChanged);
}

void SiteWatcher::Watch(const SiteDocument& document) {
  std::set<QString> folders{QFileInfo(PathText(document.configurationPath())).absolutePath(),
                            QDir(PathText(document.webRoot())).absolutePath()};
  for (const DocumentPage& page : document.pages()) {
    if (page.origin == PageOrigin::kAdded) {
      folders.insert(QFileInfo(PathText(page.path)).absolutePath());
    }
  }
  const QStringList watched = watcher_->directories();
  for (const QString& folder : folders) {
    if (!watched.contains(folder) && QFileInfo(folder).isDir()) watcher_->addPath(folder);
  }
}

void SiteWatcher::LookSoon() { settle_->start(); }
