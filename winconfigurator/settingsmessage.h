#pragma once

#include "platform/configuratorsettings.h"

// Tells the administrator that the installation's settings name no folder for the
// configuration or the pages, and which values are missing where.
void ShowMissingSettings(const platform::ConfiguratorSettings& settings);
