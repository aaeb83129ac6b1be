#include "lmsite/terminaltext.h"

#include <cstdio>

#include "lmcheck/visibletext.h"
#include "platform/codepage.h"
#include "platform/terminal.h"
#include "site/pageencoding.h"

namespace {

// `utf8` as UTF-16 units; nothing when it is no well-formed UTF-8.
std::optional<std::u16string> Utf16OfUtf8(std::string_view utf8) {
  std::u16string units;
  units.reserve(utf8.size());
  while (!utf8.empty()) {
    char32_t character = 0;
    const size_t length = ReadUtf8Character(utf8, &character);
    if (length == 0) return std::nullopt;
    if (character >= 0x10000) {
      character -= 0x10000;
      units.push_back(static_cast<char16_t>(0xD800 + (character >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (character & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(character));
    }
    utf8.remove_prefix(length);
  }
  return units;
}

std::string CharacterText(char32_t character) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
  return text;
}

}  // namespace

std::optional<std::string> StorableText(std::string_view utf8, TextDestination destination,
                                        std::string* complaint) {
  const std::optional<std::u16string> units = Utf16OfUtf8(utf8);
  if (!units) {
    *complaint = "\"" + VisibleText(utf8) + "\" is no UTF-8 text";
    return std::nullopt;
  }
  const TextCheck check = CheckStorableText(*units, destination);
  switch (check.problem) {
    case TextProblem::kNone:
      return platform::Utf16ToWindows1251(*units);
    case TextProblem::kOutsideWindows1251:
      *complaint = "\"" + VisibleText(utf8) + "\" holds " + CharacterText(check.character) +
                   ", which Windows-1251 cannot hold";
      break;
    case TextProblem::kBlankAtEnd:
      *complaint = "\"" + VisibleText(utf8) +
                   "\" begins or ends with a blank, which stream.ini's readers drop";
      break;
    case TextProblem::kEnclosingQuotes:
      *complaint =
          "\"" + VisibleText(utf8) + "\" is enclosed in quotes, which stream.ini's readers remove";
      break;
    case TextProblem::kLineBreak:
      *complaint = "\"" + VisibleText(utf8) +
                   "\" holds a line break, which would end its line of stream.ini";
      break;
  }
  return std::nullopt;
}

std::string Shown(std::string_view windows1251) {
  return "\"" + VisibleText(Utf8FromWindows1251(windows1251)) + "\"";
}

std::string ShownFieldValue(AppletField field, std::string_view value) {
  switch (field) {
    case AppletField::kStatistic:
    case AppletField::kFullScreen:
    case AppletField::kAnonymousAccess:
      return std::string(value);
    default:
      return Shown(value);
  }
}

std::string VisibleQuoted(std::string_view utf8) { return "\"" + VisibleText(utf8) + "\""; }

std::string ShownPath(std::string_view path) { return VisibleText(platform::Utf8OfPath(path)); }
