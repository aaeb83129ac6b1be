#include "gateway/urlencoder.h"

#include <string_view>

#include "platform/integertext.h"

namespace {

// The byte of the escape "%" first second, read the way a stream extracts a
// base-16 number from those two characters alone: leading white space skipped, a
// sign accepted, then digits up to the first other character, the low 8 bits kept.
// When no digit comes (two letters beyond f, a second "%", a lone sign) the
// extraction fails and, as a stream does since C++11, yields 0: the byte 0.
char EscapedByte(char first, char second) {
  const char characters[2] = {first, second};
  const LeadingNumber number = ReadLeadingNumber(std::string_view(characters, 2), 16);
  return static_cast<char>(number.hasDigits ? number.value : 0);
}

}  // namespace

const char* CURLEncoder::Decode(const char* text) {
  const std::string_view input(text);

  // Measure: where the walk stops (before an incomplete escape) and whether any
  // complete escape was seen.
  size_t walkEnd = 0;
  bool hasEscape = false;
  while (walkEnd < input.size()) {
    if (input[walkEnd] != '%') {
      ++walkEnd;
      continue;
    }
    if (input.size() - walkEnd < 3) break;
    hasEscape = true;
    walkEnd += 3;
  }
  if (!hasEscape) return text;

  std::string& decoded = decodedTexts_.emplace_back();
  decoded.reserve(walkEnd);
  for (size_t position = 0; position < walkEnd;) {
    if (input[position] == '%') {
      decoded += EscapedByte(input[position + 1], input[position + 2]);
      position += 3;
    } else {
      decoded += input[position++];
    }
  }
  return decoded.c_str();
}
