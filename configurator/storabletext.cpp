/*
 * Checks in a fixed order whether a typed text survives being written: every character must have a
 * Windows-1251 byte, then, outside pages, there must be no CR or LF, then the trimming that
 * stream.ini's readers apply. The first problem found is returned; a default TextCheck means the
 * text is storable.
 */
#include "configurator/storabletext.h"

#include <optional>
#include <string>

#include "platform/codepage.h"
#include "platform/profileline.h"

TextCheck CheckStorableText(std::u16string_view text, TextDestination destination) {
  if (const std::optional<char32_t> outside = platform::FirstCharacterOutsideWindows1251(text)) {
    return {TextProblem::kOutsideWindows1251, *outside};
  }
  // The checks below work on the bytes the file will hold.
  const std::string bytes = platform::Utf16ToWindows1251(text);
  if (destination != TextDestination::kPage && bytes.find_first_of("\r\n") != std::string::npos) {
    return {TextProblem::kLineBreak};
  }
  switch (destination) {
    case TextDestination::kSectionName:
      // Any change from trimming means a blank at an end, e.g. " cam" reads back as "cam".
      if (platform::TrimProfileBlanks(bytes) != bytes) return {TextProblem::kBlankAtEnd};
      break;
    case TextDestination::kKeyValue:
      if (platform::TrimProfileBlanks(bytes) != bytes) return {TextProblem::kBlankAtEnd};
      // A difference here means the reader would strip enclosing quotes from the value.
      if (platform::ProfileValueAsRead(bytes) != bytes) return {TextProblem::kEnclosingQuotes};
      break;
    case TextDestination::kPage:
      break;
  }
  return {};
}
