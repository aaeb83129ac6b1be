#pragma once

#include <string>
#include <string_view>

namespace platform {

// Letter case of Windows-1251 text, as a Russian Windows system folds it when it
// compares profile section and key names: Latin A-Z, the Cyrillic block А-Я / а-я,
// Ё / ё and the other Cyrillic letters of the code page. Other bytes stay as they are.

// The lower-case form of one Windows-1251 byte.
char FoldCase(char byte);

// The lower-case form of a whole text; equal results mean equal names.
std::string FoldCase(std::string_view text);

bool EqualIgnoringCase(std::string_view left, std::string_view right);

}  // namespace platform
