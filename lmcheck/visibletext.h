#pragma once

#include <string>
#include <string_view>

// `text` (UTF-8, or the file system's bytes of a path) made safe for a terminal: every
// control character shows as \xNN, C0 and DEL as well as C1 (U+0080-U+009F, which a
// terminal may take for the start of an escape sequence, as it takes 0x9B raw), and so
// does every byte that starts no well-formed UTF-8 character. Everything lmcheck prints
// for a reader, the report and its messages alike, goes through here.
std::string VisibleText(std::string_view text);
