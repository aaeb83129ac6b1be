#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Letter case of Windows-1251 text, as a Russian Windows system folds it when it
// compares profile section and key names: Latin A-Z, the Cyrillic block А-Я / а-я,
// Ё / ё and the other Cyrillic letters of the code page. Other bytes stay as they are.

namespace textcase_internal {

// Upper-case letters of Windows-1251 outside A-Z and А-Я, each with its lower-case
// partner: Ђ Ѓ Љ Њ Ќ Ћ Џ Ў Ј Ґ Ё Є Ї І Ѕ.
inline constexpr unsigned char kOtherCyrillicPairs[][2] = {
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

// The lower-case form of every byte; here so that comparisons of names, which the
// CGI programs make for every key, are compiled in place.
inline constexpr std::array<unsigned char, 256> kLower = MakeLowerTable();

}  // namespace textcase_internal

// The lower-case form of one Windows-1251 byte.
inline char FoldCase(char byte) {
  return static_cast<char>(textcase_internal::kLower[static_cast<unsigned char>(byte)]);
}

// The lower-case form of a whole text; equal results mean equal names.
std::string FoldCase(std::string_view text);

bool EqualIgnoringCase(std::string_view left, std::string_view right);

// A hash of the lower-case form: names equal but for letter case hash alike.
size_t HashIgnoringCase(std::string_view text);

}  // namespace platform
