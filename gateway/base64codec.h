#pragma once

#include <array>
#include <deque>
#include <string>

// Decodes Base64 text; the gateway receives login and password in it.
class CBase64Codec {
 public:
  CBase64Codec();

  // The decoded bytes as a new zero-ended text, owned by this codec until it is
  // destroyed. Trailing "=" are dropped; any other character outside the alphabet
  // is neither skipped nor rejected but decodes as -1, which sets every bit its
  // shifted value reaches. A last group of one character adds nothing.
  const char* Decode(const char* text);

 private:
  std::deque<std::string> decodedTexts_;  // a deque never moves the texts it holds
  std::array<char, 64> alphabet_;
  std::array<signed char, 128> decodeTable_;
};
