#include "platform/integertext.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct ConvertCase {
  const char* text;
  std::optional<int32_t> value;
};

const ConvertCase kConvertCases[] = {
    {"0", 0},
    {"1", 1},
    {"  42", 42},  // leading blanks are allowed
    {"+7", 7},
    {"-1", -1},
    {"007", 7},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"2147483648", std::nullopt},  // outside the signed 32-bit range
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"$FF", 255},
    {"x1f", 31},
    {"X1F", 31},
    {"0x10", 16},
    {"0X10", 16},
    {"$FFFFFFFF", -1},  // a 32-bit pattern
    {"0x80000000", INT32_MIN},
    {"$000000001", 1},             // leading zeros are not significant
    {"$100000000", std::nullopt},  // nine significant digits
    {"$", std::nullopt},
    {"0x", std::nullopt},
    {"-$1", std::nullopt},  // no sign before hexadecimal
    {"$-1", std::nullopt},
    {"", std::nullopt},
    {" ", std::nullopt},
    {"+", std::nullopt},
    {"1 ", std::nullopt},  // nothing may follow, not even a blank
    {"1a", std::nullopt},
    {"12abc", std::nullopt},
    {"\t1", std::nullopt},  // only blanks may lead
    {"1.0", std::nullopt},
};

TEST(IntegerTextTest, AcceptsExactlyDecimalAndHexadecimalNumbers) {
  for (const ConvertCase& test : kConvertCases) {
    EXPECT_EQ(ConvertInteger(test.text), test.value) << "text: '" << test.text << "'";
  }
}

}  // namespace
