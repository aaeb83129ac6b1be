#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Conversion between the configurator's 8-bit texts (Windows-1251, the one code page
// of the kit) and the 16-bit UTF-16 units of the web pages.

// Every byte maps to exactly one unit, so every byte sequence, zero bytes included,
// comes back unchanged through Utf16ToWindows1251. The one byte that Windows-1251
// leaves undefined, 0x98, becomes U+0098, as the Windows converter makes it.
std::u16string Windows1251ToUtf16(std::string_view text);

// Each character that Windows-1251 cannot hold (a character outside the code page, a
// surrogate pair, a lone surrogate) becomes one "?", as the Windows converter's
// default character does; everything else maps to its one byte.
std::string Utf16ToWindows1251(std::u16string_view text);

// The first character of `text` that Windows-1251 cannot hold, as a code point (a lone
// surrogate as its unit); nothing when the whole text converts without loss.
std::optional<char32_t> FirstCharacterOutsideWindows1251(std::u16string_view text);

}  // namespace platform
