#pragma once

#include <string>
#include <vector>

// The pages an administrator added from outside the web root, kept for the next start
// in the user's own settings ($XDG_CONFIG_HOME/Lumetra/LMConfigurator.conf).

// The paths of the pages kept (the file system's bytes), in the order they were added.
std::vector<std::string> RememberedPages();

// Keeps `pages` instead of the pages kept so far.
void RememberPages(const std::vector<std::string>& pages);
