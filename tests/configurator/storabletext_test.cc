/*
 * Checks CheckStorableText against a table of texts, each paired with where it would be stored and
 * the problem expected. The same text can pass in one destination and fail in another: enclosing
 * quotes are refused in a key value but kept in a section name, and a page keeps blanks and line
 * breaks.
 */
#include "configurator/storabletext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of the table; character is checked only on kOutsideWindows1251 rows, so the other rows
// leave it 0.
struct TextCase {
  std::u16string text;
  TextDestination destination;
  TextProblem problem;
  char32_t character;
};

constexpr auto kSection = TextDestination::kSectionName;
constexpr auto kValue = TextDestination::kKeyValue;
constexpr auto kPage = TextDestination::kPage;

// A leading space and a trailing 0x1A both count as kBlankAtEnd, and the emoji outside the BMP is
// reported as one char32_t.
const TextCase kCases[] = {
    {u"Вход №2 «Склад»", kValue, TextProblem::kNone, 0},
    {u"", kValue, TextProblem::kNone, 0},
    {u"10.0.0.5:31000", kSection, TextProblem::kNone, 0},
    {u"Yard中", kValue, TextProblem::kOutsideWindows1251, U'中'},
    {u"Café", kSection, TextProblem::kOutsideWindows1251, U'é'},
    {u"Ворота 😀", kPage, TextProblem::kOutsideWindows1251, U'😀'},
    {u" Gate", kValue, TextProblem::kBlankAtEnd, 0},
    {u"Gate\t", kSection, TextProblem::kBlankAtEnd, 0},
    {u"pass\x1A", kValue, TextProblem::kBlankAtEnd, 0},
    {u"'guest'", kValue, TextProblem::kEnclosingQuotes, 0},
    {u"\"x\"", kValue, TextProblem::kEnclosingQuotes, 0},
    {u"\"x\"", kSection, TextProblem::kNone, 0},  // a section name keeps its quotes
    {u"it's \"x\"", kValue, TextProblem::kNone, 0},
    {u" Gate ", kPage, TextProblem::kNone, 0},  // a page keeps blanks
    {u"Cam\nera", kValue, TextProblem::kLineBreak, 0},
    {u"10.0.0.5\r", kSection, TextProblem::kLineBreak, 0},
    {u"10.0\r.0.5", kSection, TextProblem::kLineBreak, 0},
    {u"Two\nlines", kPage, TextProblem::kNone, 0},  // a page's attribute may span lines
};

TEST(StorableTextTest, RefusesWhatTheFileCannotKeep) {
  for (const TextCase& test : kCases) {
    const TextCheck check = CheckStorableText(test.text, test.destination);
    // The pointer difference is the row's index in kCases, so a failure names its case, e.g. 3 for
    // "Yard中".
    EXPECT_EQ(check.problem, test.problem) << "case " << (&test - kCases);
    if (test.problem == TextProblem::kOutsideWindows1251) {
      EXPECT_EQ(check.character, test.character) << "case " << (&test - kCases);
    }
  }
}

}  // namespace
