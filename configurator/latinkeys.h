#pragma once

#include <optional>
#include <string_view>

// The key of a Cyrillic mnemonic on a Latin keyboard layout: a button labelled "&Готово"
// is pressed by Alt+U while a Latin layout is active, as Г sits on the U key of the
// Russian ЙЦУКЕН layout over QWERTY. Both windows press their buttons so.

// The character the Latin layout types on the key of the mnemonic letter of `text`, a
// button's label marking its mnemonic with '&' ("&&" is a plain ampersand): a lower-case
// letter or one of [ ] ; ' , . `. Nothing when the label has no Cyrillic mnemonic.
std::optional<char> LatinKeyOfMnemonic(std::u16string_view text);
