// Byte strings shown as hexadecimal in failure messages, so that two answers compared
// show where they differ, line ends included.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace testsupport {

// "63 40 2A ...".
inline std::string Hex(std::string_view bytes) {
  std::string text;
  for (const unsigned char byte : bytes) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02X ", byte);
    text += pair;
  }
  return text;
}

}  // namespace testsupport
