#pragma once

#include <memory>
#include <string>

#include "platform/configuratorsettings.h"
#include "winconfigurator/mainwindow.h"

// What the window adds when stream.ini cannot be read and the installation's registry
// settings lack a folder: which values are missing and where they belong, UTF-8; empty
// when both are set.
std::string MissingSettingsNote(const platform::ConfiguratorSettings& settings);

// The main window over the folders of `settings`, as the program starts it: a missing
// folder is an empty one, as the window has always taken it, and the note names it.
std::unique_ptr<MainWindow> MainWindowOfSettings(const platform::ConfiguratorSettings& settings);
