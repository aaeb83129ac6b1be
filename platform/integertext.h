#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Converts a number typed by a person or sent in a request. Accepted, over the whole text: optional
// leading blanks, then either decimal digits with an optional sign, the value in the
// signed 32-bit range, or up to eight significant hexadecimal digits after "$", "x",
// "X", "0x" or "0X", without a sign, taken as a 32-bit pattern ("$FFFFFFFF" is -1).
// Nothing may follow the number. Anything else, the empty text included, gives nothing.
std::optional<int32_t> ConvertInteger(std::string_view text);
