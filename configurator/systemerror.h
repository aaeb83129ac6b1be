#pragma once

#include <QString>

// The reason a file operation failed, told in Russian like every message of the
// configurator: the system's error `error` (an errno value). An error the table does not
// know is told in the system's own words, with its number.
QString SystemErrorText(int error);
