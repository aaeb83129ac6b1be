#include "platform/textcase.h"

#include <array>

namespace platform {
namespace {

// Upper-case letters of Windows-1251 outside A-Z and А-Я, each with its lower-case
// partner: Ђ Ѓ Љ Њ Ќ Ћ Џ Ў Ј Ґ Ё Є Ї І Ѕ.
constexpr unsigned char kOtherCyrillicPairs[][2] = {
    {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
    {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
    {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
};

constexpr std::array<unsigned char, 256> MakeLowerTable() {
  std::array<unsigned char, 256> table{};
  for (int byte = 0; byte < 256; ++byte) table[byte] = static_cast<unsigned char>(byte);
  for (int byte = 'A'; byte <= 'Z'; ++byte) table[byte] = static_cast<unsigned char>(byte + 32);
  for (int byte = 0xC0; byte <= 0xDF; ++byte) table[byte] = static_cast<unsigned char>(byte + 32);
  for (const auto& pair : kOtherCyrillicPairs) table[pair[0]] = pair[1];
  return table;
}

constexpr std::array<unsigned char, 256> kLower = MakeLowerTable();

}  // namespace

char FoldCase(char byte) { return static_cast<char>(kLower[static_cast<unsigned char>(byte)]); }

std::string FoldCase(std::string_view text) {
  std::string folded(text);
  for (char& byte : folded) byte = FoldCase(byte);
  return folded;
}

bool EqualIgnoringCase(std::string_view left, std::string_view right) {
  if (left.size() != right.size()) return false;
  for (size_t i = 0; i < left.size(); ++i) {
    if (FoldCase(left[i]) != FoldCase(right[i])) return false;
  }
  return true;
}

}  // namespace platform
