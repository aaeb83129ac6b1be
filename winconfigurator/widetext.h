#pragma once

#include <string>
#include <string_view>

// The window speaks UTF-16; the document keeps Windows-1251 texts and paths in the
// system's code page, the shared layer's own texts are UTF-8. These convert at that edge.
std::wstring WideFromUtf8(std::string_view text);
std::wstring WideFromAnsi(std::string_view text);  // Windows-1251
// UTF-16 `text` in UTF-8.
std::string Utf8FromWide(std::wstring_view text);
