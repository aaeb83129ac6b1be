#include "gateway/vipprotocol.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VipProtocolTest, AddressTextNamesTheServerAndTheFixedPort) {
  EXPECT_EQ(VipAddressText("cam-server"), "vip://cam-server:21400");
  EXPECT_EQ(VipAddressText("10.0.0.5:31000"), "vip://10.0.0.5:31000:21400");
  EXPECT_EQ(VipAddressText(""), "vip://:21400");
}

struct ParseCase {
  const char* text;
  bool valid;
  const char* scheme = "";
  const char* host = "";
  const char* port = "";
  const char* path = "";
  uint16_t portNumber = 0;
};

const ParseCase kParseCases[] = {
    {"vip://cam-server:21400", true, "vip", "cam-server", "21400", "", 21400},
    {"vip://10.0.0.5:31000:21400", true, "vip", "10.0.0.5", "31000:21400", "", 31000},
    {"vip://host:80/archive/1", true, "vip", "host", "80", "archive/1", 80},
    {"vip://host/", true, "vip", "host", "", "", 0},
    {"host:21400", true, "", "host", "21400", "", 21400},  // no "//": no scheme
    {"vip://x: 99", true, "vip", "x", " 99", "", 99},
    {"vip://x:abc", true, "vip", "x", "abc", "", 0},  // no digits give port 0
    {"vip://host/x:21400", false},                    // the ":" lies after the "/"
    {"vip://:21400", false},                          // empty host
    {"vip://host:", false},                           // empty port
    {"vip://host:/p", false},
    {"://host:1", false},    // empty scheme
    {"vip//host:1", false},  // "//" without ":" before it
};

TEST(VipProtocolTest, ParsesAddressTexts) {
  for (const ParseCase& test : kParseCases) {
    VipUrl url;
    ASSERT_EQ(vip_parse_url(test.text, &url), test.valid) << "text: " << test.text;
    if (!test.valid) continue;
    EXPECT_EQ(url.scheme, test.scheme) << "text: " << test.text;
    EXPECT_EQ(url.host, test.host) << "text: " << test.text;
    EXPECT_EQ(url.port, test.port) << "text: " << test.text;
    EXPECT_EQ(url.path, test.path) << "text: " << test.text;
    EXPECT_EQ(PortNumber(url.port), test.portNumber) << "text: " << test.text;
  }
}

TEST(VipProtocolTest, ClientTagKeepsTheLowFourBitsOfEachVersionNumber) {
  EXPECT_EQ(ClientTag(1, 1), 17);
  EXPECT_EQ(ClientTag(2, 10), 42);
  EXPECT_EQ(ClientTag(1, 17), 17);
  EXPECT_EQ(OwnClientTag(), 17);  // this build is version 1.1
}

TEST(VipProtocolTest, TagGoesAfterTheFirstCharacterOnce) {
  EXPECT_EQ(vip_add_client_tag("commandarchstream cam1", 17), "c@*17*@ommandarchstream cam1");
  EXPECT_EQ(vip_add_client_tag("commandarchstream cam1", 42), "c@*42*@ommandarchstream cam1");
  // A line that already holds "@*" anywhere goes out as it is.
  EXPECT_EQ(vip_add_client_tag("commandarchstream a@*b", 17), "commandarchstream a@*b");
}

TEST(VipProtocolTest, FramesAreLittleEndian) {
  const FrameHeader header = EncodeFrameHeader(16, 3);
  EXPECT_EQ(std::string(header.begin(), header.end()), std::string("\x10\0\0\0\x03\0\0\0", 8));
  EXPECT_EQ(LittleEndianBytes(5), std::string("\x05\0\0\0", 4));
  EXPECT_EQ(LittleEndianBytes(-1), "\xFF\xFF\xFF\xFF");
  EXPECT_EQ(LittleEndianBytes(0x01020304), "\x04\x03\x02\x01");

  int32_t length = 0;
  int32_t type = 0;
  DecodeFrameHeader({0x00, 0x00, 0x00, 0x80, 0xFE, 0xFF, 0xFF, 0xFF}, &length, &type);
  EXPECT_EQ(length, INT32_MIN);
  EXPECT_EQ(type, -2);
}

}  // namespace
