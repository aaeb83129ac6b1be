/*
 * Keeps the pages added from outside the web root in the user's QSettings under one key, turning
 * each path between the file system's bytes and QString with PathBytes and PathText.
 */
#include "configurator/addedpages.h"

#include <QFile>
#include <QSettings>

#include "configurator/pathtext.h"

namespace {

constexpr const char* kKey = "added_pages";

QSettings UserSettings() {
  return QSettings(QSettings::UserScope, QStringLiteral("Lumetra"),
                   QStringLiteral("LMConfigurator"));
}

}  // namespace

std::vector<std::string> RememberedPages() {
  std::vector<std::string> pages;
  // A missing key reads as an empty list, so the first start returns no pages.
  for (const QString& page : UserSettings().value(kKey).toStringList()) {
    pages.push_back(PathBytes(page));
  }
  return pages;
}

void RememberPages(const std::vector<std::string>& pages) {
  QStringList list;
  for (const std::string& page : pages) list << PathText(page);
  // Overwrites the whole stored list; an empty vector stores an empty list.
  UserSettings().setValue(kKey, list);
}
