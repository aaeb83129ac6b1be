#include "gateway/vipprotocol.h"

#include <gtest/gtest.h>

#include <optional>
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
};

const ParseCase kParseCases[] = {
    {"vip://cam-server:21400", true, "vip", "cam-server", "21400", ""},
    {"vip://10.0.0.5:31000:21400", true, "vip", "10.0.0.5", "31000:21400", ""},
    {"vip://host:80/archive/1", true, "vip", "host", "80", "archive/1"},
    {"vip://host/", true, "vip", "host", "", ""},
    {"host:21400", true, "", "host", "21400", ""},  // no "//": no scheme
    {"vip://x: 99", true, "vip", "x", " 99", ""},
    {"vip://x:abc", true, "vip", "x", "abc", ""},
    {"vip://host/x:21400", false},  // the ":" lies after the "/"
    {"vip://:21400", false},        // empty host
    {"vip://host:", false},         // empty port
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
  }
}

// The port part of an address text as VipAddressText makes it: the server name's own
// port before the fixed one, or the fixed one alone. Only a plain decimal number from
// 1 to 65535 is a port; a value that would wrap to a 16-bit port, a sign, blanks or
// anything after the digits make the address malformed.
TEST(VipProtocolTest, PortIsAPlainNumberFrom1To65535) {
  const struct {
    const char* portText;
    std::optional<uint16_t> port;
  } cases[] = {
      {"21400", 21400},
      {"31000:21400", 31000},
      {"80", 80},  // a server name "host:80/path": the fixed port lies in the path
      {"1:21400", 1},
      {"65535:21400", 65535},
      {"021401:21400", 21401},
      {"86937:21400", std::nullopt},  // 86937 - 65536 = 21401
      {"65536:21400", std::nullopt},
      {"4294988697:21400", std::nullopt},
      {"0:21400", std::nullopt},
      {"-44135:21400", std::nullopt},
      {"+21401:21400", std::nullopt},
      {" 21401:21400", std::nullopt},
      {"21401junk:21400", std::nullopt},
      {"21401 :21400", std::nullopt},
      {"21401:5:21400", std::nullopt},  // a second colon in the server name
      {":21400", std::nullopt},         // "host:": an empty port of its own
      {"abc", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(PortNumber(test.portText), test.port) << "port text: " << test.portText;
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
