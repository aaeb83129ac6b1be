#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The encodings of the web pages the configurator reads and writes back in kind.
enum class PageEncoding { kUtf16Le, kUtf8, kWindows1251 };

// The encoding of a page: a byte order mark decides (FF FE: UTF-16LE; EF BB BF: UTF-8);
// without one, a page with a zero byte is UTF-16LE, a page that is valid UTF-8 is UTF-8,
// and any other is Windows-1251.
PageEncoding DetectPageEncoding(std::string_view bytes);

// The name of an encoding as tools print it: "utf-16le", "utf-8", "windows-1251".
std::string_view PageEncodingName(PageEncoding encoding);

// A page as 16-bit units, up to (not including) its first zero character, with where
// each unit starts in the page's bytes.
class DecodedPage {
 public:
  DecodedPage() = default;
  DecodedPage(std::string_view bytes, PageEncoding encoding);

  const std::u16string& units() const { return units_; }
  PageEncoding encoding() const { return encoding_; }

  // The byte at which unit `position` starts; units().size() gives the end of the text.
  size_t ByteOffset(size_t position) const;

 private:
  PageEncoding encoding_ = PageEncoding::kUtf16Le;
  std::u16string units_;
  // For UTF-8 only: the byte offset of each unit, and of the text's end.
  std::vector<uint32_t> offsets_;
};

// The length of the well-formed UTF-8 character at the start of `bytes` (not empty) and
// its code point; 0 when it is none (an overlong form, a surrogate, past U+10FFFF, cut
// short).
size_t ReadUtf8Character(std::string_view bytes, char32_t* codePoint);

// Whether `bytes` are well-formed UTF-8 throughout, as ReadUtf8Character reads it.
bool IsValidUtf8(std::string_view bytes);

// `units` in `encoding`; nothing when the encoding cannot hold one of its characters (a
// character outside Windows-1251, or a lone surrogate in UTF-8).
std::optional<std::string> EncodePageText(std::u16string_view units, PageEncoding encoding);

// A Windows-1251 text (of stream.ini, of an applet record) as UTF-8, in pieces, so that
// a value of 50 MB needs no UTF-16 copy whole.
std::string Utf8FromWindows1251(std::string_view text);
