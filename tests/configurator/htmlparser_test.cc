/*
 * Checks CHTMLParser, which loads a page from bytes or a file and writes APPLET elements back in
 * its own layout while leaving everything else unchanged. Page text is built as UTF-16 and turned
 * into page bytes by PageBytesOf; UnitsOf and Printable turn the bytes written back into readable
 * units for comparison. Elements are addressed by index in the order their closing tags appear.
 * Attributes and PARAMs are looked up and set by name regardless of letter case. The last tests
 * cover fixture files, file failures and a page of about five megabytes.
 */
#include "configurator/htmlparser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "pagetext.h"
#include "platform/file.h"
#include "support/temporaryfolder.h"

namespace {

using testsupport::PageBytesOf;
using testsupport::Printable;
using testsupport::UnitsOf;
using namespace std::string_literals;

// The fixture folder comes from the PAGE_FIXTURES macro, so the build has to define it for this
// file to compile.
const std::string kFixtures = PAGE_FIXTURES;

std::string ReadFixture(const std::string& name) {
  // A missing fixture gives a marker text that names the file, instead of stopping the test.
  return platform::ReadWholeFile(kFixtures + "/" + name).value_or("(missing fixture " + name + ")");
}

std::u16string Repeat(char16_t unit, size_t count) { return std::u16string(count, unit); }

// The page the parser writes for `page` when nothing was set.
std::u16string Rewritten(std::u16string_view page) {
  CHTMLParser parser;
  // Loading and taking the bytes back with no setter in between shows the rewrite alone.
  parser.LoadBytes(PageBytesOf(page));
  return UnitsOf(parser.PageBytes());
}

struct RewriteCase {
  const char* name;
  std::u16string page;
  // The expected page is the full text after a load and a save, not just the rewritten element.
  std::u16string expected;  // the page after a load and a save
};

// How the scanner tokenises, shown by what the rewrite makes of each page.
const RewriteCase kRewriteCases[] = {
    {"no attributes", u"<APPLET></APPLET>", u"<APPLET >\n</APPLET>"},
    {"lower-case tags, text around kept, fallback text dropped",
     u"a\r\n<applet x=1>fallback<br></applet>\r\nb", u"a\r\n<APPLET x=\"1\" >\n</APPLET>\r\nb"},
    {"closing tag with a space before '>' closes nothing", u"<APPLET a=1></APPLET >x",
     u"<APPLET a=1></APPLET >x"},
    {"opening tag followed by a line break opens nothing", u"<APPLET\r\na=1></APPLET>",
     u"<APPLET\r\na=1></APPLET>"},
    {"name that only begins with APPLET", u"<APPLETS a=1></APPLET>", u"<APPLETS a=1></APPLET>"},
    {"element begins at the last opening tag", u"<APPLET a=1><APPLET b=2></APPLET>",
     u"<APPLET a=1><APPLET b=\"2\" >\n</APPLET>"},
    {"elements in the order of their closing tags", u"<applet a=1></applet>-<applet b=2></applet>",
     u"<APPLET a=\"1\" >\n</APPLET>-<APPLET b=\"2\" >\n</APPLET>"},
    {"closing tag with no opening tag before it", u"</APPLET><APPLET></APPLET>",
     u"</APPLET><APPLET >\n</APPLET>"},
    {"doubled closing tag", u"<APPLET></APPLET></APPLET>", u"<APPLET >\n</APPLET></APPLET>"},
    {"quoted and unquoted values give the same pair", u"<APPLET a=\"1\" b=2 c= \"3\"></APPLET>",
     u"<APPLET a=\"1\" b=\"2\" c=\"3\" >\n</APPLET>"},
    {"quoted value with a space: the rest joins the next name",
     u"<APPLET name=\"My cam\" width=5></APPLET>",
     u"<APPLET name=\"My\" camwidth=\"5\" >\n</APPLET>"},
    {"two quotes are an empty value", u"<APPLET name=\"\" width=\"640\" c= \"\"></APPLET>",
     u"<APPLET name=\"\" width=\"640\" c=\"\" >\n</APPLET>"},
    {"value with '=' inside: the rest gets an empty name", u"<APPLET code=a=b></APPLET>",
     u"<APPLET code=\"a\" =\"b\" >\n</APPLET>"},
    {"tab and line ends are ordinary characters of a value", u"<APPLET a=1\r\n\tb=2></APPLET>",
     u"<APPLET a=\"1\r\n\tb\" =\"2\" >\n</APPLET>"},
    {"bare word last in the tag", u"<APPLET code=x mayscript></APPLET>",
     u"<APPLET code=\"x\" mayscript=\"\" >\n</APPLET>"},
    {"rest of a quoted value last in the tag", u"<APPLET name=\"My cam\"></APPLET>",
     u"<APPLET name=\"My\" cam=\"\" >\n</APPLET>"},
    {"'/' standing alone before '>'", u"<APPLET code=x /></APPLET>",
     u"<APPLET code=\"x\" >\n</APPLET>"},
    {"'/' after a bare word", u"<APPLET code=x mayscript/></APPLET>",
     u"<APPLET code=\"x\" mayscript=\"\" >\n</APPLET>"},
    {"'/' ending a value is part of it", u"<APPLET><PARAM name=a value=x/></APPLET>",
     u"<APPLET >\n\t<PARAM name=a value=x/>\n</APPLET>"},
    {"quoted PARAM with other attributes",
     u"<APPLET><param id=7 NAME=\"server\" Value=\"10.0.0.1\" /></APPLET>",
     u"<APPLET >\n\t<PARAM name=server value=10.0.0.1>\n</APPLET>"},
    {"PARAM followed by a line break is no PARAM", u"<APPLET><PARAM\nname=a value=1></APPLET>",
     u"<APPLET >\n</APPLET>"},
    {"PARAM without value: its name waits for the next value, also in the next element",
     u"<APPLET><PARAM name=a><PARAM name=b></APPLET><APPLET><PARAM value=1></APPLET>",
     u"<APPLET >\n</APPLET><APPLET >\n\t<PARAM name=b value=1>\n</APPLET>"},
    {"value with no name or an empty one gives no PARAM",
     u"<APPLET><PARAM value=1><PARAM name=\"\" value=2><PARAM name=b value=\"\"></APPLET>",
     u"<APPLET >\n\t<PARAM name=b value=>\n</APPLET>"},
    {"'/APPLET' followed by a space ends the PARAMs",
     u"<APPLET><PARAM name=a value=1></APPLET ><PARAM name=b value=2></APPLET>",
     u"<APPLET >\n\t<PARAM name=a value=1>\n</APPLET>"},
    {"PARAM value running into the closing tag is written in quotes",
     u"<APPLET><PARAM name=a value=x</APPLET>y",
     u"<APPLET >\n\t<PARAM name=a value=\"x</APPLET\">\n</APPLET>y"},
    {"PARAM name and value holding a '<' are written in quotes",
     u"<APPLET><PARAM name=\"a<APPLET\" value=\"<b\"></APPLET>",
     u"<APPLET >\n\t<PARAM name=\"a<APPLET\" value=\"<b\">\n</APPLET>"},
    {"PARAM that swallows the closing tag takes nothing from the next element",
     u"<APPLET><PARAM name=a value=1 </APPLET><APPLET><PARAM name=b value=2></APPLET>",
     u"<APPLET >\n\t<PARAM name=a value=1>\n</APPLET><APPLET >\n\t<PARAM name=b "
     u"value=2>\n</APPLET>"},
    {"tag that never closes", u"<p>x<APPLET code=\"x", u"<p>x<APPLET code=\"x"},
    {"'<' as the last unit", u"text<", u"text<"},
    {"long comment before an applet", u"<!--" + Repeat(u'-', 200) + u"><applet></applet>",
     u"<!--" + Repeat(u'-', 200) + u"><APPLET >\n</APPLET>"},
    {"long tag name beginning with APPLET", u"<APPLET" + Repeat(u'X', 60) + u"></APPLET>",
     u"<APPLET" + Repeat(u'X', 60) + u"></APPLET>"},
    {"long attribute name and value are kept whole",
     u"<APPLET " + Repeat(u'n', 60) + u"=" + Repeat(u'v', 300) + u"></APPLET>",
     u"<APPLET " + Repeat(u'n', 60) + u"=\"" + Repeat(u'v', 300) + u"\" >\n</APPLET>"},
    {"long PARAM name and value are kept whole",
     u"<APPLET><PARAM name=" + Repeat(u'n', 60) + u" value=" + Repeat(u'v', 300) + u"></APPLET>",
     u"<APPLET >\n\t<PARAM name=" + Repeat(u'n', 60) + u" value=" + Repeat(u'v', 300) +
         u">\n</APPLET>"},
};

// In the rewrite, the tag is upper-cased, each attribute is written as name="value" followed by "
// >" and a newline, and each PARAM goes on its own tab-indented line before "</APPLET>". For
// example, "<applet x=1>fallback<br></applet>" becomes "<APPLET x=\"1\" >\n</APPLET>", losing the
// fallback text. Cases whose expected page equals the input are the ones where no element was
// recognised.
TEST(HTMLParserTest, RewritesElementsInItsLayout) {
  for (const RewriteCase& test : kRewriteCases) {
    // Printable on both sides makes line ends and tabs visible in a mismatch. The case name and
    // the original page go with it.
    EXPECT_EQ(Printable(Rewritten(test.page)), Printable(test.expected))
        << "case: " << test.name << "\npage: " << Printable(test.page);
  }
}

struct BytesCase {
  const char* name;
  std::string page;
  // Raw file bytes on both sides, so encoding marks, odd lengths and zero bytes are compared
  // exactly.
  std::string expected;  // the bytes written back
};

// The same applet as page bytes, before and after a rewrite. The odd-length and zero-unit cases
// below are built around these two.
const std::string kAppletUnits = PageBytesOf(u"<applet></applet>");
const std::string kAppletRewritten = PageBytesOf(u"<APPLET >\n</APPLET>");

// Everything outside a regenerated element comes back exactly as it was read.
const BytesCase kBytesCases[] = {
    {"empty file", "", ""},
    {"UTF-16LE page without APPLET", ReadFixture("plain.htm"), ReadFixture("plain.htm")},
    {"UTF-8 page of odd length", "<html><applet atype=zorivex></applet>\xC3\xA4</html>\n",
     "<html><applet atype=zorivex></applet>\xC3\xA4</html>\n"},
    {"Windows-1251 page with CR LF", "<p>\xC2\xF5\xEE\xE4</p>\r\n", "<p>\xC2\xF5\xEE\xE4</p>\r\n"},
    {"UTF-16BE page", "\xFE\xFF\0<\0a\0>"s, "\xFE\xFF\0<\0a\0>"s},
    {"UTF-16LE page of odd length", PageBytesOf(u"<p>x</p>") + "\x0A",
     PageBytesOf(u"<p>x</p>") + "\x0A"},
    {"odd last byte after an applet", kAppletUnits + "Z", kAppletRewritten + "Z"},
    {"text after a zero unit", kAppletUnits + std::string(2, '\0') + kAppletUnits + "\xFF",
     kAppletRewritten + std::string(2, '\0') + kAppletUnits + "\xFF"},
};

// Pages in UTF-8, Windows-1251 or UTF-16BE come back untouched, including the lower-case applet in
// the UTF-8 page. After a zero unit, the second applet is written back unchanged, and an odd last
// byte is kept after the rewritten part.
TEST(HTMLParserTest, WritesBackWhatItDoesNotRegenerate) {
  for (const BytesCase& test : kBytesCases) {
    CHTMLParser parser;
    parser.LoadBytes(test.page);
    EXPECT_EQ(parser.PageBytes(), test.expected) << "case: " << test.name;
  }
}

TEST(HTMLParserTest, RewritesAPreparedPage) {
  testsupport::TemporaryFolder folder("htmlparser_test.");
  CHTMLParser parser;
  // The fixture is loaded, saved and compared with a second fixture holding the expected result.
  // Both are read as units so a mismatch prints readably.
  ASSERT_TRUE(parser.LoadFile(kFixtures + "/applets.htm"));
  ASSERT_EQ(parser.SaveFile(folder / "page.htm"), HtmlSaveResult::kSaved);
  EXPECT_EQ(Printable(UnitsOf(platform::ReadWholeFile(folder / "page.htm").value_or(""))),
            Printable(UnitsOf(ReadFixture("applets.saved.htm"))));
}

TEST(HTMLParserTest, LooksUpElementsAndNamesIgnoringCase) {
  CHTMLParser parser;
  ASSERT_TRUE(parser.LoadFile(kFixtures + "/applets.htm"));
  // The applet inside the comment, the page's own and the foreign one.
  ASSERT_EQ(parser.GetElementCount(), 3u);
  EXPECT_EQ(parser.GetElementId(0), 0);
  EXPECT_EQ(parser.GetElementId(2), 2);
  // GetElementId gives the index back only while it is in range. The count of 3 and -1 both give
  // -1.
  EXPECT_EQ(parser.GetElementId(3), -1);
  EXPECT_EQ(parser.GetElementId(-1), -1);

  struct Lookup {
    enum class Kind { kAttribute, kParam } kind;
    int id;
    const char* name;
    std::optional<std::u16string_view> expected;
  };
  using Kind = Lookup::Kind;
  // Names match regardless of letter case, so "width" finds WIDTH and "SENDER" finds sender. A
  // PARAM is not an attribute, a PARAM without a value attribute is not found, and an index out of
  // range finds nothing.
  const Lookup lookups[] = {
      {Kind::kAttribute, 0, "name", u"old"},
      {Kind::kAttribute, 1, "width", u"320"},  // WIDTH in the page
      {Kind::kAttribute, 1, "Height", u"240"},
      {Kind::kAttribute, 1, "name", u"Вход"},
      {Kind::kAttribute, 1, "server", std::nullopt},  // a PARAM, no attribute
      {Kind::kAttribute, 3, "code", std::nullopt},
      {Kind::kParam, 1, "SENDER", u"Вход"},
      {Kind::kParam, 1, "is_full_screen", u"TRUE"},
      {Kind::kParam, 1, "codebase", u"x/"},
      {Kind::kParam, 1, "comment", std::nullopt},  // had no value attribute
      {Kind::kParam, 2, "server", u"other"},
      {Kind::kParam, 0, "server", std::nullopt},
      {Kind::kParam, -1, "server", std::nullopt},
  };
  for (const Lookup& lookup : lookups) {
    // The same name goes through the attribute lookup or the PARAM lookup, depending on the case's
    // kind.
    const std::optional<std::u16string_view> found =
        lookup.kind == Kind::kAttribute ? parser.GetAttribute(lookup.id, lookup.name)
                                        : parser.GetParam(lookup.id, lookup.name);
    EXPECT_EQ(found, lookup.expected) << (lookup.kind == Kind::kAttribute ? "attribute " : "param ")
                                      << lookup.name << " of element " << lookup.id;
  }
}

TEST(HTMLParserTest, SettersReplaceTheFirstMatchAndNeverAdd) {
  CHTMLParser parser;
  parser.LoadBytes(PageBytesOf(
      u"<APPLET a=1 A=2 width=3><PARAM name=server value=x><PARAM name=SERVER value=y></APPLET>"));
  const std::u16string longValue = Repeat(u'w', 120);
  // "a" matches both a=1 and A=2 regardless of case, and only the first one is replaced.
  parser.SetAttribute(0, "a", u"one");
  parser.SetAttribute(0, "WIDTH", longValue);
  // Setting a name the element lacks adds nothing. The same goes for the missing PARAM and the
  // out-of-range indices below, so the page keeps only what it had.
  parser.SetAttribute(0, "height", u"9");  // no such attribute
  parser.SetParam(0, "Server", u"Вход");
  parser.SetParam(0, "statistic", u"true");  // no such PARAM
  parser.SetParam(1, "server", u"z");        // no such element
  parser.SetAttribute(-1, "a", u"z");
  // Looking up "A" finds the first match, the replaced a, not A=2.
  EXPECT_EQ(parser.GetAttribute(0, "A"), u"one");
  // Only the first server PARAM takes the new value. The second keeps "SERVER" and "y", and each
  // PARAM keeps the spelling of its name.
  EXPECT_EQ(Printable(UnitsOf(parser.PageBytes())),
            Printable(u"<APPLET a=\"one\" A=\"2\" width=\"" + longValue +
                      u"\" >\n\t<PARAM name=server value=Вход>\n\t<PARAM name=SERVER value=y>\n"
                      u"</APPLET>"));
}

TEST(HTMLParserTest, KeepsItsPageWhenAFileCannotBeReadOrWritten) {
  testsupport::TemporaryFolder folder("htmlparser_test.");
  const std::string page = folder / "page.htm";
  CHTMLParser parser;
  // With nothing loaded, the save is refused before any file is created.
  EXPECT_EQ(parser.SaveFile(page), HtmlSaveResult::kNothingLoaded);
  EXPECT_FALSE(std::filesystem::exists(page));

  ASSERT_TRUE(parser.LoadFile(kFixtures + "/applets.htm"));
  const std::string loaded = parser.PageBytes();
  // Neither failed load replaces what was loaded: the three elements and the bytes stay as they
  // were.
  EXPECT_FALSE(parser.LoadFile(folder / "absent.htm"));
  EXPECT_FALSE(parser.LoadFile(folder.path().string()));  // a folder is no page
  EXPECT_EQ(parser.GetElementCount(), 3u);
  EXPECT_EQ(parser.PageBytes(), loaded);

  // A missing folder and a directory standing at the path both give kCannotCreate. The directory
  // is left in place.
  EXPECT_EQ(parser.SaveFile(folder / "absent/page.htm"), HtmlSaveResult::kCannotCreate);
  std::filesystem::create_directory(page);  // exists, but cannot be opened for writing
  EXPECT_EQ(parser.SaveFile(page), HtmlSaveResult::kCannotCreate);
  EXPECT_TRUE(std::filesystem::is_directory(page));

  // After Clear, the parser counts as having nothing loaded again.
  parser.Clear();
  EXPECT_EQ(parser.GetElementCount(), 0u);
  EXPECT_EQ(parser.SaveFile(folder / "other.htm"), HtmlSaveResult::kNothingLoaded);
}

// A page of about `targetBytes` bytes with `appletCount` applets already in the
// rewrite's layout, so that a save without changes gives it back unchanged. The last
// applet's camera is `lastSender`.
std::u16string LargePage(size_t appletCount, size_t targetBytes, std::u16string_view lastSender) {
  // Two bytes per unit, spread over the applets. For 5,000,000 bytes and 1000 applets, that is
  // 5,000,000 / 2 / 1000 = 2500 dots per paragraph, and the markup then pushes the page past the
  // target.
  const size_t fillerUnits = targetBytes / 2 / appletCount;
  // The page starts with U+FEFF, a byte-order mark.
  std::u16string page = u"\uFEFF<html>\r\n<body>\r\n";
  for (size_t k = 0; k < appletCount; ++k) {
    std::u16string number;
    // std::to_string gives chars, so each digit is widened to one UTF-16 unit.
    for (const char digit : std::to_string(k)) number += static_cast<char16_t>(digit);
    page += u"<p>" + Repeat(u'.', fillerUnits) + u"</p>\r\n";
    // The applet is written exactly as the rewrite lays it out, so loading and saving the page
    // without changes gives back the same bytes.
    page += u"<APPLET atype=\"zorivex\" name=\"Камера" + number +
            u"\" width=\"320\" height=\"240\" >\n\t<PARAM name=server value=10.0.0.1>\n"
            u"\t<PARAM name=sender value=" +
            (k + 1 == appletCount ? std::u16string(lastSender) : u"Камера" + number) +
            u">\n</APPLET>\r\n";
  }
  return page + u"</body>\r\n</html>\r\n";
}

TEST(HTMLParserTest, RewritesALargePageWithAThousandApplets) {
  testsupport::TemporaryFolder folder("htmlparser_test.");
  const std::string path = folder / "large.htm";
  const std::string page = PageBytesOf(LargePage(1000, 5'000'000, u"Камера999"));
  // The filler plus markup must reach the target size, so the page really is at least five
  // megabytes.
  ASSERT_GE(page.size(), 5'000'000u);
  std::ofstream(path, std::ios::binary) << page;

  CHTMLParser parser;
  ASSERT_TRUE(parser.LoadFile(path));
  ASSERT_EQ(parser.GetElementCount(), 1000u);
  EXPECT_EQ(parser.GetElementId(999), 999);
  EXPECT_EQ(parser.GetAttribute(999, "name"), u"Камера999");
  // EXPECT_TRUE on == prints only the message on a mismatch, not two pages of several megabytes.
  EXPECT_TRUE(parser.PageBytes() == page) << "an unchanged save differs from the page";

  // Only the last applet's sender is changed. The saved file must therefore equal the same page
  // built with "Вход" as its last sender, with everything else unchanged.
  parser.SetParam(999, "sender", u"Вход");
  ASSERT_EQ(parser.SaveFile(path), HtmlSaveResult::kSaved);
  EXPECT_TRUE(platform::ReadWholeFile(path) == PageBytesOf(LargePage(1000, 5'000'000, u"Вход")))
      << "the saved page differs from the expected one";
}

}  // namespace
