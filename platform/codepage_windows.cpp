#include "platform/codepage.h"

#include <windows.h>

#include <array>
#include <cstdint>

namespace platform {
namespace {

constexpr UINT kWindows1251 = 1251;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code page both ways, as the system's converter maps it, asked once a byte.
struct CodePageTables {
  CodePageTables() {
    byteOfUnit.fill(-1);
    for (int byte = 0xFF; byte >= 0; --byte) {
      const char in = static_cast<char>(byte);
      wchar_t unit = 0;
      if (::MultiByteToWideChar(kWindows1251, 0, &in, 1, &unit, 1) != 1) unit = 0xFFFD;
      unitOfByte[static_cast<size_t>(byte)] = static_cast<char16_t>(unit);
      // A unit that two bytes map to (none in this code page) keeps the lower byte.
      byteOfUnit[unit] = static_cast<std::int16_t>(byte);
    }
  }
  std::array<char16_t, 256> unitOfByte{};
  std::array<std::int16_t, 65536> byteOfUnit{};
};

const CodePageTables& Tables() {
  static const CodePageTables tables;
  return tables;
}

}  // namespace

std::u16string Windows1251ToUtf16(std::string_view text) {
  const CodePageTables& tables = Tables();
  std::u16string converted(text.size(), u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    converted[i] = tables.unitOfByte[static_cast<unsigned char>(text[i])];
  }
  return converted;
}

std::string Utf16ToWindows1251(std::u16string_view text) {
  const CodePageTables& tables = Tables();
  std::string converted;
  converted.reserve(text.size());
  for (size_t position = 0; position < text.size(); ++position) {
    const std::int16_t byte = tables.byteOfUnit[text[position]];
    if (byte >= 0) {
      converted += static_cast<char>(byte);
      continue;
    }
    // A character the code page cannot hold: one "?" for it, a surrogate pair
    // counting as one character.
    converted += '?';
    if (position + 1 < text.size() && IsHighSurrogate(text[position]) &&
        IsLowSurrogate(text[position + 1])) {
      ++position;
    }
  }
  return converted;
}

}  // namespace platform
