#include "gateway/urlencoder.h"

#include <string_view>

namespace {

int HexDigitValue(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  return -1;
}

bool IsStreamSpace(char character) {
  return character == ' ' || (character >= '\t' && character <= '\r');
}

// The byte of the escape "%" first second, read the way a stream extracts a
// base-16 number from those two characters alone: leading white space skipped, a
// sign accepted, then digits up to the first other character, the low 8 bits kept.
// When no digit comes (two letters beyond f, a second "%", a lone sign) the
// extraction fails and, as a stream does since C++11, yields 0: the byte 0.
char EscapedByte(char first, char second) {
  const char characters[2] = {first, second};
  size_t position = 0;
  while (position < 2 && IsStreamSpace(characters[position])) ++position;
  bool negative = false;
  if (position < 2 && (characters[position] == '+' || characters[position] == '-')) {
    negative = characters[position] == '-';
    ++position;
  }
  if (position == 2 || HexDigitValue(characters[position]) < 0) return 0;
  int value = 0;
  while (position < 2 && HexDigitValue(characters[position]) >= 0) {
    value = value * 16 + HexDigitValue(characters[position]);
    ++position;
  }
  return static_cast<char>(negative ? -value : value);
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
