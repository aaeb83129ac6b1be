#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace testsupport {

// Bytes other than printable ASCII as \xNN, for messages.
inline std::string Escaped(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      escaped += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      escaped += hex;
    }
  }
  return escaped;
}

// The UTF-16LE bytes of `units`, as a page file holds them.
inline std::string PageBytesOf(std::u16string_view units) {
  std::string bytes;
  for (const char16_t unit : units) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// The units of UTF-16LE `bytes`; an odd last byte is shown as a unit of its own.
inline std::u16string UnitsOf(std::string_view bytes) {
  std::u16string units;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                   static_cast<unsigned char>(bytes[i + 1]) << 8);
  }
  if (bytes.size() % 2 != 0)
    units += static_cast<char16_t>(static_cast<unsigned char>(bytes.back()));
  return units;
}

// `units` as readable ASCII for test messages: printable ASCII as it is, the rest as
// \r, \n, \t or \uXXXX.
inline std::string Printable(std::u16string_view units) {
  std::string text;
  for (const char16_t unit : units) {
    if (unit == u'\r') {
      text += "\\r";
    } else if (unit == u'\n') {
      text += "\\n";
    } else if (unit == u'\t') {
      text += "\\t";
    } else if (unit >= 0x20 && unit < 0x7F && unit != u'\\') {
      text += static_cast<char>(unit);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(unit));
      text += escape;
    }
  }
  return text;
}

}  // namespace testsupport
