#include "gateway/packeddatetime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Hex(const PackedDateTime& record) {
  std::string text;
  char byte[4];
  for (uint8_t value : record) {
    std::snprintf(byte, sizeof byte, "%02X ", value);
    text += byte;
  }
  text.pop_back();
  return text;
}

struct PackCase {
  const char* text;
  const char* bytes;
};

const PackCase kPackCases[] = {
    // 25.12.2007 14:30:05: time word 0000E785, date word 007D7CC8.
    {"25.12.200714:30:05", "0C 00 00 00 85 E7 00 00 C8 7C 7D 00"},
    // A blank between date and time shifts the fields: hour " 1", minute ":3", second ":0".
    {"25.12.2007 14:30:05", "0C 00 00 00 00 10 00 00 C8 7C 7D 00"},
    // Beyond a calendar's range, but within the fields' bits: day 33 & 31 = 1,
    // month 13, hour 25, minute 61, second 61.
    {"33.13.200725:61:61", "0C 00 00 00 7D 9F 01 00 08 7D 7D 00"},
    // Signs count: day -1 keeps its low 5 bits (31), year -001 its low 16 (65535).
    {"-1.01.-00100:00:00", "0C 00 00 00 00 00 00 00 F8 F1 FF 0F"},
    // Letters give 0 in every field.
    {"aa.bb.ccccdd:ee:ff", "0C 00 00 00 00 00 00 00 00 00 00 00"},
    // A short text: the fields past its end are 0.
    {"25.12", "0C 00 00 00 00 00 00 00 C8 0C 00 00"},
    {"", "0C 00 00 00 00 00 00 00 00 00 00 00"},
    // Characters after position 17 are ignored.
    {"01.01.200000:00:0159", "0C 00 00 00 01 00 00 00 08 01 7D 00"},
    // Leading white space in a field is skipped; "+" is accepted.
    {" 1.+2.2009 9:+5: 8", "0C 00 00 00 48 91 00 00 08 92 7D 00"},
};

TEST(PackedDateTimeTest, PacksFieldsFromFixedPositions) {
  for (const PackCase& test : kPackCases) {
    EXPECT_EQ(Hex(PackDateTime(test.text)), test.bytes) << "text: '" << test.text << "'";
  }
}

}  // namespace
