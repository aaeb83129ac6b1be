#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The 12-byte date and time record of the change-position command: its size (12),
// a time word (second in bits 0-5, minute 6-11, hour 12-16) and a date word (day in
// bits 3-7, month 8-11, year 12-27), all little-endian.
using PackedDateTime = std::array<uint8_t, 12>;

// Packs a text read at fixed positions, "dd.mm.yyyyhh:mm:ss": day 0-1, month 3-4,
// year 6-9, hour 10-11, minute 13-14, second 16-17. Each field is read on its own as
// a decimal number (leading white space, an optional sign, digits up to the first
// other character; none give 0) and cut to its bits. Positions past the text's end
// count as empty; nothing is range-checked.
PackedDateTime PackDateTime(std::string_view text);
