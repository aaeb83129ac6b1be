#pragma once

#include <QString>
#include <cstdint>

#include "platform/status.h"

// The reason a file operation failed, told in Russian like every message of the
// configurator: the system's error `error` (an errno value). An error the table does not
// know is told in the system's own words, with its number.
QString SystemErrorText(int error);

// Why a file read failed, as SystemErrorText tells it; a file refused for its size names
// the limit, `sizeLimit` bytes, in mebibytes.
QString ReadFailureText(const platform::Status& status, std::uint64_t sizeLimit);
