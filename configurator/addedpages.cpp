#include "configurator/addedpages.h"

#include <QSettings>

namespace {

constexpr const char* kKey = "added_pages";

QSettings UserSettings() {
  return QSettings(QSettings::UserScope, QStringLiteral("Lumetra"), QStringLiteral("LMConfigurator"));
}

}  // namespace

QStringList RememberedPages() { return UserSettings().value(kKey).toStringList(); }

void RememberPages(const QStringList& pages) { UserSettings().setValue(kKey, pages); }
