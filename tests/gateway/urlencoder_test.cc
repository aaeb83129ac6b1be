#include "gateway/urlencoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DecodeCase {
  const char* input;
  const char* expected;
  size_t expectedLength;  // bytes up to the first zero byte
};

// Inputs with at least one complete escape: each gives a new text.
const DecodeCase kDecodeCases[] = {
    {"a%41%4", "aA", 2},      // the incomplete escape at the end is dropped
    {"a+b%20c", "a+b c", 5},  // "+" stays "+"
    {"a%00b", "a", 1},        // the zero byte ends the text
    {"%41", "A", 1},
    {"%4a%4A", "JJ", 2},
    {"%4g", "\x04", 1},  // a digit then a non-digit: that digit's value
    {"%-1", "\xFF", 1},  // a sign is accepted; the low 8 bits are kept
    {"%+f", "\x0F", 1},
    {"% 7", "\x07", 1},  // leading white space is skipped
    {"%e0%f2", "\xE0\xF2", 2},
    {"x%zzy", "x", 1},       // no base-16 number: the byte 0, which ends the text
    {"%%41", "", 0},         // "%4" after "%" starts no number either
    {"%4%41", "\00441", 3},  // the second character, "%", is consumed all the same
    {"%41%", "A", 1},
    {"%41%4", "A", 1},
};

TEST(URLEncoderTest, DecodesCompleteEscapes) {
  for (const DecodeCase& test : kDecodeCases) {
    CURLEncoder encoder;
    const char* decoded = encoder.Decode(test.input);
    EXPECT_NE(decoded, test.input) << "input: " << test.input;
    EXPECT_EQ(std::string(decoded), std::string(test.expected, test.expectedLength))
        << "input: " << test.input;
  }
}

TEST(URLEncoderTest, HandsBackTheInputWithoutACompleteEscape) {
  for (const char* input : {"abc", "%", "a%4", "", "a+b", "%4"}) {
    CURLEncoder encoder;
    EXPECT_EQ(encoder.Decode(input), input) << "input: " << input;
  }
}

TEST(URLEncoderTest, EveryDecodedTextLivesAsLongAsTheDecoder) {
  CURLEncoder encoder;
  const char* first = encoder.Decode("%41");
  // Enough further texts to make any growing container move its elements.
  for (int i = 0; i < 100; ++i) encoder.Decode("a%20b");
  const char* last = encoder.Decode("%42");
  EXPECT_NE(first, last);
  EXPECT_STREQ(first, "A");
  EXPECT_STREQ(last, "B");
}

}  // namespace
