// Packs an arbitrary date and time text: the record always carries its size 12, no bit
// outside the six fields is ever set, only the first 18 characters count, and a text of
// plain two- and four-digit fields comes back as those numbers.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/require.h"
#include "gateway/packeddatetime.h"

namespace {

uint32_t LittleEndianWord(const PackedDateTime& record, size_t offset) {
  uint32_t word = 0;
  for (size_t i = 0; i < 4; ++i) word |= uint32_t{record[offset + i]} << (8 * i);
  return word;
}

// The decimal number of `width` digits at `position`, or -1 when any is no digit.
int Digits(std::string_view text, size_t position, size_t width) {
  int number = 0;
  for (size_t i = position; i < position + width; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    number = number * 10 + (text[i] - '0');
  }
  return number;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const PackedDateTime record = PackDateTime(text);

  const uint32_t sizeField = LittleEndianWord(record, 0);
  const uint32_t timeWord = LittleEndianWord(record, 4);
  const uint32_t dateWord = LittleEndianWord(record, 8);
  Require(sizeField == 12, "the size field is 12");
  // Second, minute and hour fill bits 0-16; day, month and year bits 3-27.
  Require((timeWord & ~uint32_t{0x1FFFF}) == 0, "no time bit outside the fields");
  Require((dateWord & ~uint32_t{0x0FFFFFF8}) == 0, "no date bit outside the fields");
  Require(PackDateTime(text.substr(0, 18)) == record, "characters past 17 are ignored");

  if (text.size() < 18) return 0;
  const int day = Digits(text, 0, 2);
  const int month = Digits(text, 3, 2);
  const int year = Digits(text, 6, 4);
  const int hour = Digits(text, 10, 2);
  const int minute = Digits(text, 13, 2);
  const int second = Digits(text, 16, 2);
  if (day < 0 || month < 0 || year < 0 || hour < 0 || minute < 0 || second < 0) return 0;
  // Each field keeps the low bits of its number.
  Require((dateWord >> 3 & 31) == (static_cast<uint32_t>(day) & 31), "the day");
  Require((dateWord >> 8 & 15) == (static_cast<uint32_t>(month) & 15), "the month");
  Require((dateWord >> 12 & 65535) == static_cast<uint32_t>(year), "the year");
  Require((timeWord >> 12 & 31) == (static_cast<uint32_t>(hour) & 31), "the hour");
  Require((timeWord >> 6 & 63) == (static_cast<uint32_t>(minute) & 63), "the minute");
  Require((timeWord & 63) == (static_cast<uint32_t>(second) & 63), "the second");
  return 0;
}
