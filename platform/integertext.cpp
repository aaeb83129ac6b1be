#include "platform/integertext.h"

int HexDigitValue(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  return -1;
}

LeadingNumber ReadLeadingNumber(std::string_view text, int base) {
  size_t position = 0;
  while (position < text.size() &&
         (text[position] == ' ' || (text[position] >= '\t' && text[position] <= '\r'))) {
    ++position;
  }
  bool negative = false;
  if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
    negative = text[position] == '-';
    ++position;
  }
  LeadingNumber number;
  for (; position < text.size(); ++position) {
    const int digit = HexDigitValue(text[position]);
    if (digit < 0 || digit >= base) break;
    number.value = number.value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
    number.hasDigits = true;
  }
  // Unsigned arithmetic keeps the low bits of a negative number as two's complement.
  if (negative) number.value = 0u - number.value;
  return number;
}

namespace {

std::optional<int32_t> ConvertHexadecimal(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  uint32_t value = 0;
  int significantDigits = 0;
  for (char character : digits) {
    const int digit = HexDigitValue(character);
    if (digit < 0) return std::nullopt;
    if (value != 0 || digit != 0) ++significantDigits;
    if (significantDigits > 8) return std::nullopt;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return static_cast<int32_t>(value);
}

std::optional<int32_t> ConvertDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char character : text) {
    if (character < '0' || character > '9') return std::nullopt;
    value = value * 10 + (character - '0');
    if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

}  // namespace

std::optional<int32_t> ConvertInteger(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (text.starts_with(prefix)) return ConvertHexadecimal(text.substr(prefix.size()));
  }
  return ConvertDecimal(text);
}
