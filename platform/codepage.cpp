#include "platform/codepage.h"

namespace platform {
namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::optional<char32_t> FirstCharacterOutsideWindows1251(std::u16string_view text) {
  // The conversion gives one byte a character, so the k-th byte answers for the k-th
  // character; a "?" there stands for a character it could not hold, unless it was one.
  const std::string converted = Utf16ToWindows1251(text);
  size_t position = 0;  // in units
  for (const char byte : converted) {
    const bool pair = position + 1 < text.size() && IsHighSurrogate(text[position]) &&
                      IsLowSurrogate(text[position + 1]);
    if (byte == '?' && text[position] != u'?') {
      if (!pair) return text[position];
      return 0x10000 + ((static_cast<char32_t>(text[position]) - 0xD800) << 10) +
             (static_cast<char32_t>(text[position + 1]) - 0xDC00);
    }
    position += pair ? 2 : 1;
  }
  return std::nullopt;
}

}  // namespace platform
