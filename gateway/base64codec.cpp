/*
 * Builds a decode table from the 64-character alphabet once; each Decode call then turns a whole
 * text into bytes. Each result is kept in the deque, so pointers returned earlier stay valid while
 * the codec lives.
 */
#include "gateway/base64codec.h"

#include <string_view>

CBase64Codec::CBase64Codec() {
  constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  decodeTable_.fill(-1);
  for (size_t position = 0; position < kAlphabet.size(); ++position) {
    alphabet_[position] = kAlphabet[position];
    decodeTable_[static_cast<unsigned char>(kAlphabet[position])] =
        static_cast<signed char>(position);
  }
}

const char* CBase64Codec::Decode(const char* text) {
  std::string_view input(text);
  while (!input.empty() && input.back() == '=') input.remove_suffix(1);

  // Sized after the padding is stripped: 6 characters give 3*6/4 = 4 bytes. Their second group
  // yields three values, but append keeps only the first, so the zeros read past the end add no
  // bytes.
  const size_t outputLength = 3 * input.size() / 4;
  std::string& decoded = decodedTexts_.emplace_back();
  decoded.reserve(outputLength);

  // A character's 6-bit value; -1 outside the alphabet, and "A" (0) past the end.
  auto valueAt = [&](size_t position) -> int {
    if (position >= input.size()) return 0;
    const unsigned char character = static_cast<unsigned char>(input[position]);
    return character < decodeTable_.size() ? decodeTable_[character] : -1;
  };
  auto append = [&](int byte) {
    if (decoded.size() < outputLength) decoded += static_cast<char>(byte);
  };

  // Each group of four 6-bit values packs into three bytes.
  for (size_t group = 0; group < input.size(); group += 4) {
    // Signed values and arithmetic shifts: a -1 spreads its set bits into the bytes.
    const int w = valueAt(group);
    const int x = valueAt(group + 1);
    const int y = valueAt(group + 2);
    const int z = valueAt(group + 3);
    append((w << 2) | (x >> 4));
    append(((x & 15) << 4) | (y >> 2));
    append(((y & 3) << 6) | z);
  }
  return decoded.c_str();
}
