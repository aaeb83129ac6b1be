/*
 * Decides a page's encoding from its bytes, turns the bytes into the UTF-16 units the scanner
 * reads, maps unit positions back to byte offsets, and encodes units back into the page's
 * encoding. Detection tries byte order marks, then zero bytes, then UTF-8 validity, and otherwise
 * takes Windows-1251. DecodedPage stops at the first zero character; for UTF-8 it records each
 * unit's starting byte, plus one entry for the end, so ByteOffset can turn a token's unit boundary
 * into a byte position. EncodePageText gives nothing when the encoding cannot hold a unit.
 */
#include "site/pageencoding.h"

#include <algorithm>

#include "platform/codepage.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Picks the byte count by range; e.g. U+044F (below 0x800) becomes 0xC0|0x11 = 0xD1 and 0x80|0x0F
// = 0x8F.
void AppendUtf8(char32_t codePoint, std::string* bytes) {
  if (codePoint < 0x80) {
    bytes->push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    bytes->push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    bytes->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    bytes->push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    bytes->push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    bytes->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    bytes->push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    bytes->push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    bytes->push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    bytes->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

// Gives the byte length of the character at the start of `bytes` and stores its code point, or
// gives 0 for a bad lead byte, a short or broken tail, an overlong form, a value above U+10FFFF or
// a surrogate; `bytes` must not be empty, as its first byte is read unchecked.
size_t ReadUtf8Character(std::string_view bytes, char32_t* codePoint) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    *codePoint = lead;
    return 1;
  }
  size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;
  // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, so the range starts at 0xC2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if (!IsContinuation(byte(i))) return 0;
    value = (value << 6) | (byte(i) & 0x3F);
  }
  // E.g. E0 80 80 decodes to 0, below 0x800, and is refused as overlong.
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *codePoint = value;
  return length;
}

bool IsValidUtf8(std::string_view bytes) {
  for (size_t position = 0; position < bytes.size();) {
    char32_t ignored = 0;
    const size_t length = ReadUtf8Character(bytes.substr(position), &ignored);
    if (length == 0) return false;
    position += length;
  }
  return true;
}

// The order matters: a byte order mark decides first; then any zero byte means UTF-16LE, where
// ASCII characters carry a zero high byte; only bytes that are wholly valid UTF-8 count as UTF-8.
PageEncoding DetectPageEncoding(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return PageEncoding::kUtf16Le;
  if (bytes.starts_with("\xEF\xBB\xBF")) return PageEncoding::kUtf8;
  if (bytes.find('\0') != std::string_view::npos) return PageEncoding::kUtf16Le;
  return IsValidUtf8(bytes) ? PageEncoding::kUtf8 : PageEncoding::kWindows1251;
}

std::string_view PageEncodingName(PageEncoding encoding) {
  switch (encoding) {
    case PageEncoding::kUtf16Le:
      return "utf-16le";
    case PageEncoding::kUtf8:
      return "utf-8";
    case PageEncoding::kWindows1251:
      return "windows-1251";
  }
  // Reached only for a value outside the enumeration.
  return "utf-16le";
}

DecodedPage::DecodedPage(std::string_view bytes, PageEncoding encoding) : encoding_(encoding) {
  switch (encoding) {
    case PageEncoding::kUtf16Le: {
      // An odd last byte forms no unit.
      const size_t unitCount = bytes.size() / 2;
      units_.reserve(unitCount);
      for (size_t i = 0; i < unitCount; ++i) {
        const char16_t unit =
            static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                  static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
        // The first zero unit ends the text, as the first zero byte does in the other two
        // encodings.
        if (unit == 0) break;
        units_ += unit;
      }
      return;
    }
    case PageEncoding::kWindows1251:
      // One byte per unit here, so ByteOffset returns unit positions unchanged.
      units_ = platform::Windows1251ToUtf16(bytes.substr(0, bytes.find('\0')));
      return;
    case PageEncoding::kUtf8: {
      units_.reserve(bytes.size());
      // One offset per unit and one past the last, so ByteOffset accepts positions 0 through the
      // unit count.
      offsets_.reserve(bytes.size() + 1);
      size_t position = 0;
      while (position < bytes.size() && bytes[position] != '\0') {
        char32_t codePoint = 0;
        size_t length = ReadUtf8Character(bytes.substr(position), &codePoint);
        if (length == 0) {
          // A byte that starts no character (only where a byte order mark claimed UTF-8)
          // is a unit of its own; it is written back as it was unless its value changes.
          codePoint = kReplacement;
          length = 1;
        }
        // E.g. D1 8F 61 gives two units with offsets 0, 2 and 3.
        offsets_.push_back(static_cast<uint32_t>(position));
        if (codePoint < 0x10000) {
          units_ += static_cast<char16_t>(codePoint);
        } else {
          // The second unit of a pair starts inside the character: no token ends there.
          offsets_.push_back(static_cast<uint32_t>(position));
          // E.g. U+1F600: 0xF600 >> 10 = 0x3D gives 0xD83D, and 0xF600 & 0x3FF = 0x200 gives
          // 0xDE00.
          units_ += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
          units_ += static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        }
        position += length;
      }
      offsets_.push_back(static_cast<uint32_t>(position));
      return;
    }
  }
}

// In UTF-8, `position` must not exceed the unit count, since offsets_ holds just one entry past
// the last unit; a UTF-16LE byte order mark counts as unit 0.
size_t DecodedPage::ByteOffset(size_t position) const {
  switch (encoding_) {
    case PageEncoding::kUtf16Le:
      return 2 * position;
    case PageEncoding::kWindows1251:
      return position;
    case PageEncoding::kUtf8:
      return offsets_[position];
  }
  return position;
}

// UTF-16LE holds every unit; Windows-1251 fails on a character it lacks, UTF-8 on a surrogate
// without its partner.
std::optional<std::string> EncodePageText(std::u16string_view units, PageEncoding encoding) {
  std::string bytes;
  switch (encoding) {
    case PageEncoding::kUtf16Le:
      bytes.reserve(2 * units.size());
      for (const char16_t unit : units) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
      }
      return bytes;
    case PageEncoding::kWindows1251:
      if (platform::FirstCharacterOutsideWindows1251(units)) return std::nullopt;
      return platform::Utf16ToWindows1251(units);
    case PageEncoding::kUtf8:
      bytes.reserve(units.size());
      for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        // E.g. D83D DE00 joins to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as four bytes.
        if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
          AppendUtf8(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                         (static_cast<char32_t>(units[++i]) - 0xDC00),
                     &bytes);
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
          return std::nullopt;
        } else {
          AppendUtf8(unit, &bytes);
        }
      }
      return bytes;
  }
  return std::nullopt;
}

std::string Utf8FromWindows1251(std::string_view text) {
  // Every Windows-1251 byte maps to one character that UTF-8 holds, so the text converts
  // in pieces cut anywhere: a long value (a line of 50 MB) needs no UTF-16 copy whole.
  // ASCII is the same in both: addresses and most camera names are, and a million of
  // them take no converter.
  if (std::all_of(text.begin(), text.end(),
                  [](char byte) { return static_cast<unsigned char>(byte) < 0x80; })) {
    return std::string(text);
  }
  // Each 64 KiB piece goes to UTF-16 and on to UTF-8, so only one piece's UTF-16 copy exists at a
  // time.
  constexpr size_t kPiece = 64 << 10;
  std::string utf8;
  utf8.reserve(text.size());
  for (size_t start = 0; start < text.size(); start += kPiece) {
    utf8 += EncodePageText(platform::Windows1251ToUtf16(text.substr(start, kPiece)),
                           PageEncoding::kUtf8)
                .value_or("");
  }
  return utf8;
}
