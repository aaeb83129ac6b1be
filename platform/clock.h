#pragma once

#include <ctime>

namespace platform {

// The calendar time `time` in the system's time zone.
std::tm LocalTime(std::time_t time);

}  // namespace platform
