#pragma once

#include <string_view>

// Whether a text typed into the configurator comes back unchanged from the file it goes
// to. Everything the configurator writes is Windows-1251, and stream.ini's readers trim
// blanks (and, from a key's value, one pair of enclosing quotes), so a text that the
// file cannot keep is refused where it is typed instead of changing on the way.

enum class TextProblem {
  kNone,
  kOutsideWindows1251,  // `character` has no Windows-1251 byte
  kBlankAtEnd,          // a blank at the start or the end, which the reader trims
  kEnclosingQuotes,     // quotes around the whole value, which the reader removes
  kLineBreak,           // a CR or LF, which ends the line of stream.ini: the rest would
                        // become a line of its own
};

struct TextCheck {
  TextProblem problem = TextProblem::kNone;
  char32_t character = 0;  // the first character outside Windows-1251
};

// Where a text goes.
enum class TextDestination {
  kSectionName,  // a server address: a section of stream.ini
  kKeyValue,     // a camera name, a login or a password: a value of stream.ini
  kPage,         // an applet's caption or size: a value in a page
};

TextCheck CheckStorableText(std::u16string_view text, TextDestination destination);
