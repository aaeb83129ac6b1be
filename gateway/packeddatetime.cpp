#include "gateway/packeddatetime.h"

#include "platform/integertext.h"

namespace {

// The field at [position, position + width) of `text`, read as a decimal number;
// positions past the end are empty.
uint32_t ReadField(std::string_view text, size_t position, size_t width) {
  const std::string_view field = position < text.size() ? text.substr(position, width) : "";
  return ReadLeadingNumber(field, 10).value;
}

void PutLittleEndian(uint32_t value, uint8_t* bytes) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

PackedDateTime PackDateTime(std::string_view text) {
  const uint32_t day = ReadField(text, 0, 2) & 31;
  const uint32_t month = ReadField(text, 3, 2) & 15;
  const uint32_t year = ReadField(text, 6, 4) & 65535;
  const uint32_t hour = ReadField(text, 10, 2) & 31;
  const uint32_t minute = ReadField(text, 13, 2) & 63;
  const uint32_t second = ReadField(text, 16, 2) & 63;

  PackedDateTime record{};
  PutLittleEndian(static_cast<uint32_t>(record.size()), &record[0]);
  PutLittleEndian(second | minute << 6 | hour << 12, &record[4]);
  PutLittleEndian(day << 3 | month << 8 | year << 12, &record[8]);
  return record;
}
