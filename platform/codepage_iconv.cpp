#include "platform/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace platform {
namespace {

constexpr unsigned char kUndefinedByte = 0x98;
constexpr char16_t kUndefinedByteUnit = 0x0098;

// One iconv conversion descriptor, closed when it goes out of scope.
class Converter {
 public:
  Converter(const char* to, const char* from) : descriptor_(::iconv_open(to, from)) {}
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() {
    if (valid()) ::iconv_close(descriptor_);
  }

  bool valid() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much of `input` as the target can hold and appends it to `output`;
  // stops at the first sequence that cannot be converted (or is incomplete) and
  // returns the number of input bytes consumed.
  size_t Convert(std::string_view input, std::string* output) {
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char buffer[4096];
    while (inLeft > 0) {
      char* out = buffer;
      size_t outLeft = sizeof buffer;
      const size_t result = ::iconv(descriptor_, &in, &inLeft, &out, &outLeft);
      output->append(buffer, static_cast<size_t>(out - buffer));
      if (result != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      break;  // EILSEQ or EINVAL: the caller decides what the sequence becomes
    }
    return input.size() - inLeft;
  }

 private:
  iconv_t descriptor_;
};

// UTF-16LE bytes into units, independent of the host's byte order.
std::u16string UnitsOf(std::string_view littleEndian) {
  std::u16string units(littleEndian.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(littleEndian[2 * i]) |
                                     static_cast<unsigned char>(littleEndian[2 * i + 1]) << 8);
  }
  return units;
}

std::string LittleEndianBytesOf(std::u16string_view units) {
  std::string bytes(units.size() * 2, '\0');
  for (size_t i = 0; i < units.size(); ++i) {
    bytes[2 * i] = static_cast<char>(units[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(units[i] >> 8);
  }
  return bytes;
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::u16string Windows1251ToUtf16(std::string_view text) {
  Converter converter("UTF-16LE", "WINDOWS-1251");
  std::string converted;
  converted.reserve(text.size() * 2);
  while (!text.empty()) {
    const size_t consumed = converter.valid() ? converter.Convert(text, &converted) : 0;
    text.remove_prefix(consumed);
    if (text.empty()) break;
    // Only 0x98 is undefined in the code page; anything else iconv refuses would be
    // a broken converter, and each such byte still gets its own unit.
    const char16_t unit =
        static_cast<unsigned char>(text.front()) == kUndefinedByte ? kUndefinedByteUnit : u'\uFFFD';
    converted += LittleEndianBytesOf(std::u16string_view(&unit, 1));
    text.remove_prefix(1);
  }
  return UnitsOf(converted);
}

std::string Utf16ToWindows1251(std::u16string_view text) {
  Converter converter("WINDOWS-1251", "UTF-16LE");
  const std::string bytes = LittleEndianBytesOf(text);
  std::string converted;
  converted.reserve(text.size());
  size_t position = 0;  // in units
  while (position < text.size()) {
    if (converter.valid()) {
      const std::string_view rest = std::string_view(bytes).substr(2 * position);
      position += converter.Convert(rest, &converted) / 2;
      if (position == text.size()) break;
    }
    if (text[position] == kUndefinedByteUnit) {
      converted += static_cast<char>(kUndefinedByte);
      ++position;
      continue;
    }
    // A character the code page cannot hold: one "?" for it, a surrogate pair
    // counting as one character.
    converted += '?';
    const bool pair = position + 1 < text.size() && IsHighSurrogate(text[position]) &&
                      IsLowSurrogate(text[position + 1]);
    position += pair ? 2 : 1;
  }
  return converted;
}

}  // namespace platform
