#include "gateway/vipprotocol.h"

uint8_t OwnClientTag() { return ClientTag(KIT_VERSION_MAJOR, KIT_VERSION_MINOR); }

std::string VipAddressText(std::string_view serverName) {
  return "vip://" + std::string(serverName) + ":" + std::to_string(kVideoServerPort);
}

bool vip_parse_url(std::string_view text, VipUrl* url) {
  *url = VipUrl{};
  std::string_view rest = text;
  const size_t doubleSlash = text.find("//");
  if (doubleSlash != std::string_view::npos) {
    // "//" must follow a scheme of at least one character and its ":".
    if (doubleSlash < 2 || text[doubleSlash - 1] != ':') return false;
    url->scheme = text.substr(0, doubleSlash - 1);
    rest = text.substr(doubleSlash + 2);
  }

  const size_t slash = rest.find('/');
  const size_t colon = rest.find(':');
  const size_t hostEnd = colon != std::string_view::npos ? colon : slash;
  if (colon != std::string_view::npos) {
    const size_t portEnd = slash != std::string_view::npos ? slash : rest.size();
    if (portEnd <= colon + 1) return false;  // empty, or the ":" lies after the "/"
    url->port = rest.substr(colon + 1, portEnd - colon - 1);
  }
  url->host = rest.substr(0, hostEnd);
  if (url->host.empty()) return false;
  if (slash != std::string_view::npos) url->path = rest.substr(slash + 1);
  return true;
}

std::optional<uint16_t> PortNumber(std::string_view portText) {
  const std::string fixedPort = ":" + std::to_string(kVideoServerPort);
  std::string_view port = portText;
  if (port.ends_with(fixedPort)) port.remove_suffix(fixedPort.size());
  if (port.empty()) return std::nullopt;
  uint32_t value = 0;
  for (const char digit : port) {
    if (digit < '0' || digit > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(digit - '0');
    if (value > 65535) return std::nullopt;
  }
  if (value == 0) return std::nullopt;
  return static_cast<uint16_t>(value);
}

uint8_t ClientTag(unsigned major, unsigned minor) {
  return static_cast<uint8_t>((major & 15) * 16 + (minor & 15));
}

std::string vip_add_client_tag(std::string_view line, uint8_t tag) {
  if (line.empty() || line.find("@*") != std::string_view::npos) return std::string(line);
  std::string tagged(line.substr(0, 1));
  tagged += "@*" + std::to_string(tag) + "*@";
  tagged += line.substr(1);
  return tagged;
}

FrameHeader EncodeFrameHeader(int32_t length, int32_t type) {
  FrameHeader header{};
  const std::string lengthBytes = LittleEndianBytes(length);
  const std::string typeBytes = LittleEndianBytes(type);
  for (size_t i = 0; i < 4; ++i) {
    header[i] = static_cast<uint8_t>(lengthBytes[i]);
    header[i + 4] = static_cast<uint8_t>(typeBytes[i]);
  }
  return header;
}

void DecodeFrameHeader(const FrameHeader& header, int32_t* length, int32_t* type) {
  auto read = [&header](size_t offset) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= uint32_t{header[offset + i]} << (8 * i);
    return static_cast<int32_t>(value);
  };
  *length = read(0);
  *type = read(4);
}

std::string LittleEndianBytes(int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  std::string bytes(4, '\0');
  for (size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>(bits >> (8 * i));
  return bytes;
}
