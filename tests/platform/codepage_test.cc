/*
 * Tests the conversion between Windows-1251 bytes and UTF-16 text. A table of pairs is checked in
 * both directions, and all 256 byte values make a round trip. Characters the code page cannot hold
 * must each come out as one "?", and a separate function must name the first such character.
 * Failures print UTF-16 units as hexadecimal, so invisible units, zero units and surrogates show
 * in the message.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

// Prints units as hexadecimal numbers, for messages.
std::string Hex(std::u16string_view units) {
  std::string text;
  // Eight chars hold four hex digits, a space and the terminator; a char16_t never exceeds 0xFFFF,
  // so "%04X " never needs more than four digits (u"a" gives "0061 ").
  char number[8];
  for (const char16_t unit : units) {
    std::snprintf(number, sizeof number, "%04X ", static_cast<unsigned>(unit));
    text += number;
  }
  return text;
}

struct PairCase {
  const char* name;
  std::string windows1251;
  std::u16string utf16;
};

// Texts that convert both ways without loss.
const PairCase kPairCases[] = {
    {"empty", "", u""},
    {"ascii with controls", "a b\tc\r\n", u"a b\tc\r\n"},
    {"cyrillic", "\xC2\xF5\xEE\xE4 \xB8\xA8", u"Вход ёЁ"},
    {"signs of the code page", "\xB9\x88\x85\xAB\xBB", u"№€…«»"},
    {"zero byte inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    {"undefined byte 0x98", "\x98", u"\u0098"},
};

// The UTF-16 side is compared through Hex, so a mismatch reads as unit numbers rather than raw
// text.
TEST(CodePageTest, ConvertsBothWays) {
  for (const PairCase& test : kPairCases) {
    EXPECT_EQ(Hex(platform::Windows1251ToUtf16(test.windows1251)), Hex(test.utf16))
        << "case: " << test.name;
    // The way back must give the very bytes, including the zero byte inside the string.
    EXPECT_EQ(platform::Utf16ToWindows1251(test.utf16), test.windows1251) << "case: " << test.name;
  }
}

TEST(CodePageTest, EveryByteComesBackUnchanged) {
  std::string allBytes;
  // Bytes 128 to 255 are stored through static_cast<char>, which keeps their bit pattern wherever
  // char is signed.
  for (int byte = 0; byte < 256; ++byte) allBytes += static_cast<char>(byte);
  const std::u16string units = platform::Windows1251ToUtf16(allBytes);
  // One unit per byte: no byte may be dropped or widen into two units.
  EXPECT_EQ(units.size(), allBytes.size());
  EXPECT_EQ(platform::Utf16ToWindows1251(units), allBytes);
}

struct LossyCase {
  const char* name;
  std::u16string utf16;
  const char* windows1251;
};

// Characters outside the code page: one "?" each.
const LossyCase kLossyCases[] = {
    {"latin letter with accent", u"Café", "Caf?"},
    {"surrogate pair is one character", u"a\U0001F600b", "a?b"},
    {"lone high surrogate",
     std::u16string(u"a\xD83D"
                    u"b"),
     "a?b"},
    {"lone low surrogate", std::u16string(u"\xDE00"), "?"},
    {"high surrogate at the end", std::u16string(u"ab\xD83D"), "ab?"},
    {"several in a row, then text", u"日本語 \u0436", "??? \xE6"},
};

struct OutsideCase {
  std::u16string utf16;
  std::optional<char32_t> first;
};

TEST(CodePageTest, ReplacesWhatTheCodePageCannotHoldAndNamesTheFirst) {
  for (const LossyCase& test : kLossyCases) {
    EXPECT_EQ(platform::Utf16ToWindows1251(test.utf16), test.windows1251)
        << "case: " << test.name << " (" << Hex(test.utf16) << ")";
  }
  // Only characters outside the code page count: a literal "?" in the input is not one. A
  // surrogate pair is named as one code point (U'😀'), a lone low surrogate by its own value
  // 0xDE00, and "Café 中" names é because it comes first.
  const OutsideCase cases[] = {
      {u"Вход? №1", std::nullopt},
      {u"", std::nullopt},
      {u"Yard中", U'中'},
      {u"?a😀b", U'😀'},
      {std::u16string{u'a', char16_t{0xDE00}}, char32_t{0xDE00}},
      {u"Café 中", U'é'},
  };
  for (const OutsideCase& test : cases) {
    EXPECT_EQ(platform::FirstCharacterOutsideWindows1251(test.utf16), test.first)
        << Hex(test.utf16);
  }
}

}  // namespace
