#pragma once

#include <QStringList>

// The pages an administrator added from outside the web root, kept for the next start
// in the user's own settings ($XDG_CONFIG_HOME/Lumetra/LMConfigurator.conf).

// The pages kept, in the order they were added.
QStringList RememberedPages();

// Keeps `pages` instead of the pages kept so far.
void RememberPages(const QStringList& pages);
