#include "configurator/latinkeys.h"

namespace {

// The Russian layout over the Latin one: the letter of one string is on the key of the
// other's letter at the same position.
constexpr std::u16string_view kCyrillicKeys = u"йцукенгшщзхъфывапролджэячсмитьбюё";
constexpr std::string_view kLatinKeys = "qwertyuiop[]asdfghjkl;'zxcvbnm,.`";
static_assert(kCyrillicKeys.size() == kLatinKeys.size());

// The lower-case letter of a Cyrillic capital; others as they are.
char16_t Lowered(char16_t letter) {
  if (letter >= u'А' && letter <= u'Я') return static_cast<char16_t>(letter + (u'а' - u'А'));
  if (letter == u'Ё') return u'ё';
  return letter;
}

}  // namespace

std::optional<char> LatinKeyOfMnemonic(std::u16string_view text) {
  for (size_t at = text.find(u'&'); at != std::u16string_view::npos && at + 1 < text.size();
       at = text.find(u'&', at + 2)) {
    if (text[at + 1] == u'&') continue;  // "&&" is a plain ampersand
    const size_t position = kCyrillicKeys.find(Lowered(text[at + 1]));
    if (position == std::u16string_view::npos) return std::nullopt;
    return kLatinKeys[position];
  }
  return std::nullopt;
}
