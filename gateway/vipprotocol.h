#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The client side of the video server's "vip" protocol, as texts and bytes:
// addresses, the tagged first line and the frames. Nothing here touches a socket.

// The port a video server listens on, unless its name carries a port of its own.
constexpr int kVideoServerPort = 21400;

// The parts of an address text scheme://host:port/path.
struct VipUrl {
  std::string scheme;
  std::string host;
  std::string port;
  std::string path;
};

// The address text of a server: "vip://<serverName>:21400". A server name with its
// own ":port" comes first and so selects that port.
std::string VipAddressText(std::string_view serverName);

// Splits an address text. False when it is malformed: a "//" not preceded by a
// scheme and ":", an empty host, or an empty port after a ":" (also when the first
// ":" lies after the first "/").
bool vip_parse_url(std::string_view text, VipUrl* url);

// The port of an address text's port part: the server name's own port, which stands
// before the fixed port the address text appends ("31000:21400" gives 31000), or else
// the fixed port ("21400"). Nothing when the port is no plain decimal number from 1
// to 65535 or anything follows its digits ("86937:21400", "-44135:21400",
// "21401junk:21400", ":21400"): such an address is malformed.
std::optional<uint16_t> PortNumber(std::string_view portText);

// The client version tag: the low four bits of the major version, then of the minor.
uint8_t ClientTag(unsigned major, unsigned minor);

// The tag of this build (17 for version 1.1).
uint8_t OwnClientTag();

// `line` with "@*<tag>*@" after its first character, unless it already holds "@*".
std::string vip_add_client_tag(std::string_view line, uint8_t tag);

// Frame type of both navigation commands.
constexpr int32_t kCommandFrameType = 3;

// The 8-byte frame header: payload length, then type, each little-endian.
using FrameHeader = std::array<uint8_t, 8>;
FrameHeader EncodeFrameHeader(int32_t length, int32_t type);
void DecodeFrameHeader(const FrameHeader& header, int32_t* length, int32_t* type);

// A signed 32-bit number as 4 little-endian bytes.
std::string LittleEndianBytes(int32_t value);
