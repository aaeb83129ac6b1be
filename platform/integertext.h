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

// The value of a hexadecimal digit of either case, or -1 for any other character.
int HexDigitValue(char character);

// The number at the start of a text as the C library's stream extraction reads one:
// white space (blank, tab, CR, LF, VT, FF) skipped, an optional sign, then digits of
// `base` (10 or 16) up to the first other character. The value keeps its low 32 bits,
// a negative one as two's complement.
struct LeadingNumber {
  uint32_t value = 0;
  bool hasDigits = false;  // false: no digit came, and the value is 0
};
LeadingNumber ReadLeadingNumber(std::string_view text, int base);
