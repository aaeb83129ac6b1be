#pragma once

#include <string>

#include "platform/configuratorsettings.h"

// What the window adds when stream.ini cannot be read and the installation's registry
// settings lack a folder: which values are missing and where they belong, UTF-8; empty
// when both are set.
std::string MissingSettingsNote(const platform::ConfiguratorSettings& settings);
