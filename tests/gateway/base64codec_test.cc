#include "gateway/base64codec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DecodeCase {
  const char* input;
  std::string expected;
};

const DecodeCase kDecodeCases[] = {
    {"QUJD", "ABC"},
    {"QUI=", "AB"},
    {"QQ==", "A"},
    {"", ""},
    {"QUJDR", "ABC"},  // a last group of one character adds nothing
    {"QU-D", "\x41\xFF\xC3"},
    {"YWRtaW4=", "admin"},
    {"cGFzcw", "pass"},                        // padding may be left out
    {"z+Dw7uv8", "\xCF\xE0\xF0\xEE\xEB\xFC"},  // Windows-1251 bytes come through
    {"Pz8/", "???"},                           // index 63 is "/"
    {"Pj4+", ">>>"},                           // and 62 "+"
    {"QU=D", "\x41\xFF\xC3"},                  // "=" inside is no padding but -1, like "-"
    {"Q UD", "\xFF\xF5\x03"},                  // so is white space
    {"Q\xC3JD", "\xFF\xF2\x43"},               // and a byte of 128 or more
    {"====", ""},
};

TEST(Base64CodecTest, DecodesAsTheRulesSay) {
  for (const DecodeCase& test : kDecodeCases) {
    CBase64Codec codec;
    EXPECT_EQ(std::string(codec.Decode(test.input)), test.expected) << "input: " << test.input;
  }
}

TEST(Base64CodecTest, EveryDecodeIsANewTextThatLivesAsLongAsTheCodec) {
  CBase64Codec codec;
  const char* input = "QUJD";
  const char* first = codec.Decode(input);
  for (int i = 0; i < 100; ++i) codec.Decode("QUI=");
  const char* second = codec.Decode(input);
  EXPECT_NE(first, input);
  EXPECT_NE(first, second);
  EXPECT_STREQ(first, "ABC");
  EXPECT_STREQ(second, "ABC");
  EXPECT_STREQ(codec.Decode(""), "");
}

}  // namespace
