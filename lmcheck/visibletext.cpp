/*
 * Walks the text one UTF-8 character at a time, keeping the bytes of printable characters and
 * writing each control character or undecodable byte as \xNN in uppercase hexadecimal.
 */
#include "lmcheck/visibletext.h"

#include <cstdio>

#include "site/pageencoding.h"

std::string VisibleText(std::string_view text) {
  std::string visible;
  visible.reserve(text.size());
  auto escape = [&visible](unsigned value) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", value);
    visible += escaped;
  };
  while (!text.empty()) {
    char32_t character = 0;
    const size_t length = ReadUtf8Character(text, &character);
    // Only the one bad byte is escaped, so decoding starts again on the byte after it.
    if (length == 0) {
      escape(static_cast<unsigned char>(text.front()));
      text.remove_prefix(1);
      continue;
    }
    // A C1 character is escaped by its code point, so U+009B, stored as the bytes C2 9B, shows as
    // the single escape \x9B.
    if (character < 0x20 || (character >= 0x7F && character <= 0x9F)) {
      escape(static_cast<unsigned>(character));
    } else {
      visible += text.substr(0, length);
    }
    text.remove_prefix(length);
  }
  return visible;
}
