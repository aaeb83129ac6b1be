#include "site/htmlparser.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "pagetext.h"
#include "platform/filestamp.h"
#include "support/filetext.h"
#include "support/temporaryfolder.h"

namespace {

using testsupport::PageBytesOf;
using testsupport::Printable;
using testsupport::UnitsOf;
using namespace std::string_literals;

const std::string kFixtures = PAGE_FIXTURES;

std::string ReadFixture(const std::string& name) {
  return testsupport::FileText(kFixtures + "/" + name).value_or("(missing fixture " + name + ")");
}

std::u16string Repeat(char16_t unit, size_t count) { return std::u16string(count, unit); }

std::string DescribePairs(const std::vector<CHTMLPair>& pairs) {
  std::string text;
  for (const CHTMLPair& pair : pairs) {
    if (!text.empty()) text += ' ';
    text += Printable(pair.Name) + "=<" + Printable(pair.Value) + ">";
  }
  return text;
}

// The elements the parser found, one "{attributes | params}" each.
std::string Describe(const CHTMLParser& parser) {
  std::string text;
  for (const CHTMLElement& element : parser.Elements()) {
    text += "{" + DescribePairs(element.Attributes);
    if (!element.Params.empty()) text += " | " + DescribePairs(element.Params);
    text += "}";
  }
  return text;
}

struct ReadCase {
  const char* name;
  std::u16string page;
  const char* expected;  // the elements as Describe shows them
};

// How the scanner reads tags, as pages are really written.
const ReadCase kReadCases[] = {
    {"quoted values hold blanks, '=' and '>'",
     u"<APPLET name=\"Ворота склада\" width=\"320\" url=\"./?action=stream\" alt='a > b'></APPLET>",
     "{name=<\\u0412\\u043E\\u0440\\u043E\\u0442\\u0430 "
     "\\u0441\\u043A\\u043B\\u0430\\u0434\\u0430> "
     "width=<320> url=<./?action=stream> alt=<a > b>}"},
    {"jar list and a title with blanks",
     u"<applet archive=\"a.jar, b.jar\" title=\"Open New Window\"></applet>",
     "{archive=<a.jar, b.jar> title=<Open New Window>}"},
    {"white space of every kind inside a tag",
     u"<APPLET\tcode=x\r\n  width = 5\f height\n=\n\"6\"></APPLET>",
     "{code=<x> width=<5> height=<6>}"},
    {"unquoted values keep '=' and quotes", u"<APPLET code=a=b x=it's y=\"z\"w></APPLET>",
     "{code=<a=b> x=<it's> y=<z> w=<>}"},
    {"bare words and '/>' endings",
     u"<APPLET code=x mayscript / ><PARAM name=a value=1 /><PARAM name=b value=2/>"
     u"<PARAM name=c value=\"3\"/></APPLET>",
     "{code=<x> mayscript=<> | a=<1> b=<2/> c=<3>}"},
    {"quotes are part of a name", u"<APPLET \"atype\"=zorivex></APPLET>", "{\"atype\"=<zorivex>}"},
    {"an empty value before '>'", u"<APPLET a= b=><PARAM name=c value=></APPLET>",
     "{a=<b=> | c=<>}"},
    {"a quote that never closes runs to the element's end",
     u"<APPLET a=1 name=\"open><PARAM name=s value=1></APPLET>",
     "{a=<1> name=<open><PARAM name=s value=1></APPLET>>}"},
    {"PARAMs with single quotes, other attributes, fallback text and a comment",
     u"<APPLET><!-- <PARAM name=c value=3> --><param id=7 NAME='server' Value='10.0.0.1'>"
     u"Ваш браузер<PARAM\tname=sender\nvalue=\"Camera A\"></APPLET>",
     "{ | c=<3> server=<10.0.0.1> sender=<Camera A>}"},
    {"a quoted value hides a tag from the PARAM scan",
     u"<APPLET alt=\"<PARAM name=x value=y>\"><PARAM name=a value=\"<PARAM name=b value=c>\">"
     u"</APPLET>",
     "{alt=<<PARAM name=x value=y>> | a=<<PARAM name=b value=c>>}"},
    {"closing tag with white space before '>' closes nothing", u"<APPLET a=1></APPLET >x", ""},
    {"opening tag followed by a line break", u"<APPLET\r\na=1></APPLET>", "{a=<1>}"},
    {"name that only begins with APPLET", u"<APPLETS a=1></APPLET>", ""},
    {"element begins at the last opening tag", u"<APPLET a=1><APPLET b=2></APPLET>", "{b=<2>}"},
    {"closing tag with no opening tag before it", u"</APPLET><APPLET></APPLET>", "{}"},
    {"doubled closing tag", u"<APPLET></APPLET></APPLET>", "{}"},
    {"PARAM without value: its name waits for the next value, also in the next element",
     u"<APPLET><PARAM name=a><PARAM name=b></APPLET><APPLET><PARAM value=1></APPLET>",
     "{}{ | b=<1>}"},
    {"value with no name or an empty one gives no PARAM",
     u"<APPLET><PARAM value=1><PARAM name=\"\" value=2><PARAM name=b value=\"\"></APPLET>",
     "{ | b=<>}"},
    {"'/APPLET' followed by a space ends the PARAMs",
     u"<APPLET><PARAM name=a value=1></APPLET ><PARAM name=b value=2></APPLET>", "{ | a=<1>}"},
    {"PARAM that swallows the closing tag takes nothing from the next element",
     u"<APPLET><PARAM name=a value=1 </APPLET><APPLET><PARAM name=b value=2></APPLET>",
     "{ | a=<1>}{ | b=<2>}"},
    {"tag that never closes", u"<p>x<APPLET code=\"x", ""},
    {"'<' as the last unit", u"text<", ""},
    {"long comment before an applet", u"<!--" + Repeat(u'-', 200) + u"><applet></applet>", "{}"},
    {"long attribute name and value are kept whole",
     u"<APPLET " + Repeat(u'n', 60) + u"=" + Repeat(u'v', 300) + u"></APPLET>",
     nullptr},  // checked below
};

TEST(HTMLParserTest, ReadsTagsAsBrowsersDo) {
  for (const ReadCase& test : kReadCases) {
    if (test.expected == nullptr) continue;
    CHTMLParser parser;
    parser.LoadBytes(PageBytesOf(test.page));
    EXPECT_EQ(Describe(parser), test.expected)
        << "case: " << test.name << "\npage: " << Printable(test.page);
  }
  CHTMLParser parser;
  parser.LoadBytes(PageBytesOf(kReadCases[std::size(kReadCases) - 1].page));
  EXPECT_EQ(parser.GetAttribute(0, std::string(60, 'n')), Repeat(u'v', 300));
}

// Nothing set, nothing changes: every page above and these odd ones come back as read.
TEST(HTMLParserTest, WritesBackAPageWithoutChangesByteForByte) {
  const std::string appletUnits = PageBytesOf(u"<applet a=1></applet>");
  const std::vector<std::pair<const char*, std::string>> pages = {
      {"empty file", ""},
      {"UTF-16LE page without APPLET", ReadFixture("plain.htm")},
      {"UTF-16LE page with applets", ReadFixture("applets.htm")},
      {"UTF-8 page of odd length", "<html><applet atype=zorivex></applet>\xC3\xA4</html>\n"},
      {"UTF-16BE page", "\xFE\xFF\0<\0a\0>"s},
      {"odd last byte after an applet", appletUnits + "Z"},
      {"text after a zero unit", appletUnits + std::string(2, '\0') + appletUnits + "\xFF"},
  };
  for (const auto& [name, bytes] : pages) {
    CHTMLParser parser;
    parser.LoadBytes(bytes);
    EXPECT_FALSE(parser.Changed()) << "case: " << name;
    EXPECT_EQ(parser.PageBytes(), bytes) << "case: " << name;
  }
  for (const ReadCase& test : kReadCases) {
    CHTMLParser parser;
    parser.LoadBytes(PageBytesOf(test.page));
    EXPECT_EQ(parser.PageBytes(), PageBytesOf(test.page)) << "case: " << test.name;
  }
}

enum class List { kAttribute, kParam };

struct Change {
  int id;
  List list;
  const char* name;
  std::u16string value;
  HtmlSetResult expected;
};

struct WriteCase {
  const char* name;
  std::u16string page;
  std::vector<Change> changes;
  std::u16string expected;  // the page after the changes
};

constexpr auto kSet = HtmlSetResult::kSet;
constexpr auto kRefused = HtmlSetResult::kRefused;
constexpr auto kNotCarried = HtmlSetResult::kNotCarried;

// A page as people write them: quoted values with blanks and '=', a jar list, a tag
// across lines, '/>' endings, fallback text and a comment inside the applet, a foreign
// applet beside it, CR LF line ends.
const std::u16string kRealPage =
    u"\uFEFF<p>Камеры</p>\r\n"
    u"<applet code=\"Viewer.class\" archive=\"a.jar, b.jar\" atype=\"zorivex\"\r\n"
    u"        name=\"Ворота склада\" width=\"320\" height=240 mayscript>\r\n"
    u"  <param name=\"url\" value=\"./?action=stream\" />\r\n"
    u"  <param name=\"server\" value=\"10.0.0.1\"/>\r\n"
    u"  <param name=sender value=Yard>\r\n"
    u"  <param name='statistic' value='TRUE'>\r\n"
    u"  <!-- the camera's own page: <a href=\"/cam\">Open New Window</a> -->\r\n"
    u"  Ваш браузер не показывает видео.\r\n"
    u"</applet>\r\n"
    u"<APPLET code=Other.class width=100 height=50><PARAM name=server value=other></APPLET>\r\n";

std::u16string ReplaceOnce(std::u16string text, std::u16string_view from, std::u16string_view to) {
  const size_t at = text.find(from);
  if (at != std::u16string::npos) text.replace(at, from.size(), to);
  return text;
}

const WriteCase kWriteCases[] = {
    {"only the changed tokens change, in their own form",
     kRealPage,
     {{0, List::kAttribute, "NAME", u"Ворота 2", kSet},
      {0, List::kAttribute, "width", u"640", kSet},
      {0, List::kAttribute, "height", u"480", kSet},
      {0, List::kParam, "server", u"10.0.0.2", kSet},
      {0, List::kParam, "statistic", u"true", kSet}},
     ReplaceOnce(ReplaceOnce(ReplaceOnce(ReplaceOnce(ReplaceOnce(kRealPage, u"\"Ворота склада\"",
                                                                 u"\"Ворота 2\""),
                                                     u"\"320\"", u"\"640\""),
                                         u"height=240", u"height=480"),
                             u"\"10.0.0.1\"", u"\"10.0.0.2\""),
                 u"'TRUE'", u"'true'")},
    {"a camera name with a blank into an unquoted value",
     kRealPage,
     {{0, List::kParam, "sender", u"Camera A", kSet}},
     ReplaceOnce(kRealPage, u"value=Yard", u"value=\"Camera A\"")},
    {"an unquoted attribute takes double quotes for a blank",
     u"<APPLET width=320 height=240></APPLET>",
     {{0, List::kAttribute, "width", u"3 2", kSet}, {0, List::kAttribute, "height", u"2>", kSet}},
     u"<APPLET width=\"3 2\" height=\"2>\"></APPLET>"},
    {"'=' and a quote stay in an unquoted value that reads them back",
     u"<APPLET a=1><PARAM name=p value=1></APPLET>",
     {{0, List::kAttribute, "a", u"x=y", kSet}, {0, List::kParam, "p", u"it's", kSet}},
     u"<APPLET a=x=y><PARAM name=p value=it's></APPLET>"},
    {"a PARAM leaves its quotes for a plain value",
     u"<APPLET><PARAM name=p value=\"\"></APPLET>",
     {{0, List::kParam, "p", u"x", kSet}},
     u"<APPLET><PARAM name=p value=\"x\"></APPLET>"},
    {"single quotes stay single; a double quote moves a value into single quotes",
     u"<APPLET a='1' b=\"2\"></APPLET>",
     {{0, List::kAttribute, "a", u"say \"hi\"", kSet},
      {0, List::kAttribute, "b", u"say \"hi\"", kSet}},
     u"<APPLET a='say \"hi\"' b='say \"hi\"'></APPLET>"},
    {"a value with both quote kinds is refused and the rest still written",
     u"<APPLET a=\"1\" b=2><PARAM name=p value=1></APPLET>",
     {{0, List::kAttribute, "a", u"it's \"x\"", kRefused},
      {0, List::kParam, "p", u"it's \"x\"", kRefused},
      {0, List::kAttribute, "b", u"3", kSet}},
     u"<APPLET a=\"1\" b=3><PARAM name=p value=1></APPLET>"},
    {"no value makes an element begin or end",
     u"<APPLET a=\"1\"><PARAM name=p value=1></APPLET>",
     {{0, List::kAttribute, "a", u"x</APPLET>y", kRefused},
      {0, List::kAttribute, "a", u"<APPLET b", kRefused},
      {0, List::kParam, "p", u"</APPLET>", kRefused},
      {0, List::kParam, "p", std::u16string(u"a\0b", 3), kRefused},
      {0, List::kParam, "p", u"<PARAM name=q value=r>", kSet}},
     u"<APPLET a=\"1\"><PARAM name=p value=\"<PARAM name=q value=r>\"></APPLET>"},
    {"bare words and unclosed quotes are never written",
     u"<APPLET mayscript name=\"x></APPLET>",
     {{0, List::kAttribute, "mayscript", u"true", kRefused},
      {0, List::kAttribute, "mayscript", u"", kSet},
      {0, List::kAttribute, "name", u"y", kRefused}},
     u"<APPLET mayscript name=\"x></APPLET>"},
    {"the original value restores the original token; the same value changes nothing",
     u"<APPLET width=320 name=\"a\"></APPLET>",
     {{0, List::kAttribute, "width", u"3 2", kSet},
      {0, List::kAttribute, "width", u"320", kSet},
      {0, List::kAttribute, "name", u"a", kSet}},
     u"<APPLET width=320 name=\"a\"></APPLET>"},
    {"an empty value keeps its form where it reads back",
     u"<APPLET name=\"x\"><PARAM name=p value=x><PARAM value=y name=q></APPLET>",
     {{0, List::kAttribute, "name", u"", kSet}, {0, List::kParam, "p", u"", kSet}},
     u"<APPLET name=\"\"><PARAM name=p value=><PARAM value=y name=q></APPLET>"},
    {"nothing is ever added",
     u"<APPLET a=1><PARAM name=p value=1></APPLET>",
     {{0, List::kAttribute, "height", u"9", kNotCarried},
      {0, List::kParam, "statistic", u"true", kNotCarried},
      {0, List::kParam, "a", u"9", kNotCarried},
      {1, List::kAttribute, "a", u"9", kNotCarried},
      {-1, List::kAttribute, "a", u"9", kNotCarried}},
     u"<APPLET a=1><PARAM name=p value=1></APPLET>"},
    {"the first match of a name takes the value",
     u"<APPLET a=1 A=2><PARAM name=p value=1><PARAM name=P value=2></APPLET>",
     {{0, List::kAttribute, "A", u"one", kSet}, {0, List::kParam, "p", u"Вход", kSet}},
     u"<APPLET a=one A=2><PARAM name=p value=Вход><PARAM name=P value=2></APPLET>"},
};

TEST(HTMLParserTest, WritesOnlyTheChangedTokens) {
  for (const WriteCase& test : kWriteCases) {
    CHTMLParser parser;
    parser.LoadBytes(PageBytesOf(test.page));
    for (const Change& change : test.changes) {
      const std::optional<std::u16string_view> before =
          change.list == List::kAttribute ? parser.GetAttribute(change.id, change.name)
                                          : parser.GetParam(change.id, change.name);
      const HtmlSetResult result = change.list == List::kAttribute
                                       ? parser.SetAttribute(change.id, change.name, change.value)
                                       : parser.SetParam(change.id, change.name, change.value);
      const std::optional<std::u16string_view> after =
          change.list == List::kAttribute ? parser.GetAttribute(change.id, change.name)
                                          : parser.GetParam(change.id, change.name);
      EXPECT_EQ(result, change.expected) << "case: " << test.name << "\nsetting " << change.name
                                         << " to " << Printable(change.value);
      if (result == HtmlSetResult::kSet) {
        EXPECT_EQ(after, change.value) << "case: " << test.name << ", " << change.name;
      } else {
        EXPECT_EQ(after, before) << "case: " << test.name << ", " << change.name;
      }
    }
    EXPECT_EQ(Printable(UnitsOf(parser.PageBytes())), Printable(test.expected))
        << "case: " << test.name;
    EXPECT_EQ(parser.Changed(), test.page != test.expected) << "case: " << test.name;
  }
}

struct EncodingCase {
  const char* name;
  std::string page;
  PageEncoding encoding;
  std::string expected;  // the page after its applet's name became "Ворота 2"
};

// The same applet in every encoding a page may have; a byte order mark decides, else a
// zero byte means UTF-16LE, valid UTF-8 means UTF-8, and anything else Windows-1251.
const EncodingCase kEncodingCases[] = {
    {"UTF-16LE with a byte order mark",
     PageBytesOf(u"\uFEFF<p>Вход</p><applet name=\"Вход\" width=1></applet>"),
     PageEncoding::kUtf16Le,
     PageBytesOf(u"\uFEFF<p>Вход</p><applet name=\"Ворота 2\" width=1></applet>")},
    {"UTF-16LE without one", PageBytesOf(u"<p>Вход</p><applet name=\"Вход\" width=1></applet>"),
     PageEncoding::kUtf16Le,
     PageBytesOf(u"<p>Вход</p><applet name=\"Ворота 2\" width=1></applet>")},
    {"UTF-8 with a byte order mark",
     "\xEF\xBB\xBF<p>Вход</p><applet name=\"Вход\" width=1></applet>", PageEncoding::kUtf8,
     "\xEF\xBB\xBF<p>Вход</p><applet name=\"Ворота 2\" width=1></applet>"},
    {"UTF-8 with a character outside the first plane",
     "<p>😀 Вход</p>\r\n<applet name=Вход width=1></applet>", PageEncoding::kUtf8,
     "<p>😀 Вход</p>\r\n<applet name=\"Ворота 2\" width=1></applet>"},
    {"plain ASCII is UTF-8", "<applet name=x width=1></applet>", PageEncoding::kUtf8,
     "<applet name=\"Ворота 2\" width=1></applet>"},
    {"Windows-1251", "<p>\xC2\xF5\xEE\xE4</p><applet name='\xC2\xF5\xEE\xE4' width=1></applet>",
     PageEncoding::kWindows1251,
     "<p>\xC2\xF5\xEE\xE4</p><applet name='\xC2\xEE\xF0\xEE\xF2\xE0 2' width=1></applet>"},
    {"a byte order mark over bytes that are no UTF-8",
     "\xEF\xBB\xBF\xC2\xF5<applet name=x></applet>", PageEncoding::kUtf8,
     "\xEF\xBB\xBF\xC2\xF5<applet name=\"Ворота 2\"></applet>"},
    {"an encoded surrogate is no UTF-8", "\xED\xA0\x80<applet name=x></applet>",
     PageEncoding::kWindows1251,
     "\xED\xA0\x80<applet name=\"\xC2\xEE\xF0\xEE\xF2\xE0 2\"></applet>"},
    {"an overlong form is no UTF-8", "\xC0\xAF<applet name=x></applet>", PageEncoding::kWindows1251,
     "\xC0\xAF<applet name=\"\xC2\xEE\xF0\xEE\xF2\xE0 2\"></applet>"},
    // A character that ends exactly at the page's last byte is whole: 2, 3 and 4 bytes.
    {"UTF-8 ending in a two-byte character", "<applet name=x></applet>Привет", PageEncoding::kUtf8,
     "<applet name=\"Ворота 2\"></applet>Привет"},
    {"UTF-8 ending in a three-byte character", "<applet name=x></applet>€", PageEncoding::kUtf8,
     "<applet name=\"Ворота 2\"></applet>€"},
    {"UTF-8 ending in a four-byte character", "<applet name=x></applet>😀", PageEncoding::kUtf8,
     "<applet name=\"Ворота 2\"></applet>😀"},
    {"UTF-8 cut short in its last character", "<applet name=x></applet>\xE2\x82",
     PageEncoding::kWindows1251, "<applet name=\"\xC2\xEE\xF0\xEE\xF2\xE0 2\"></applet>\xE2\x82"},
    {"a UTF-16BE page is read as UTF-16LE", "\xFE\xFF\0<\0a\0>"s, PageEncoding::kUtf16Le,
     "\xFE\xFF\0<\0a\0>"s},
    {"text after a zero byte is kept", "<applet name=x></applet>\0<applet name=y></applet>"s,
     PageEncoding::kUtf16Le, "<applet name=x></applet>\0<applet name=y></applet>"s},
};

TEST(HTMLParserTest, ReadsAndWritesEachPageInItsOwnEncoding) {
  for (const EncodingCase& test : kEncodingCases) {
    CHTMLParser parser;
    parser.LoadBytes(test.page);
    EXPECT_EQ(parser.Encoding(), test.encoding) << "case: " << test.name;
    EXPECT_EQ(DetectPageEncoding(test.page), test.encoding) << "case: " << test.name;
    parser.SetAttribute(0, "name", u"Ворота 2");
    EXPECT_EQ(parser.PageBytes(), test.expected) << "case: " << test.name;
  }
}

TEST(HTMLParserTest, RefusesAValueThePagesEncodingCannotHold) {
  const std::pair<std::string, std::u16string> cases[] = {
      {"<applet name=x></applet>\xC2\xF5", u"Café 中"},                      // Windows-1251
      {"<applet name=x></applet>", std::u16string{u'a', char16_t{0xD800}}},  // UTF-8
      {PageBytesOf(u"<applet name=x></applet>"), std::u16string{u'a', char16_t{0xDC00}}},
  };
  for (const auto& [page, value] : cases) {
    CHTMLParser parser;
    parser.LoadBytes(page);
    const HtmlSetResult result = parser.SetAttribute(0, "name", value);
    if (parser.Encoding() == PageEncoding::kUtf16Le) {
      EXPECT_EQ(result, kSet) << "UTF-16LE holds any unit";
      continue;
    }
    EXPECT_EQ(result, HtmlSetResult::kOutsideEncoding) << Printable(value);
    EXPECT_EQ(parser.GetAttribute(0, "name"), u"x");
    EXPECT_EQ(parser.PageBytes(), page);
  }
}

// The prepared fixture after a few changes, against the bytes written out by hand.
TEST(HTMLParserTest, SavesAPreparedPageInPlace) {
  testsupport::TemporaryFolder folder("htmlparser_test.");
  CHTMLParser parser;
  ASSERT_TRUE(parser.LoadFile(kFixtures + "/applets.htm").ok());
  // The applet inside the comment, the page's own and the foreign one.
  ASSERT_EQ(parser.GetElementCount(), 3u);
  EXPECT_EQ(parser.SetAttribute(1, "name", u"Ворота склада"), kSet);
  EXPECT_EQ(parser.SetAttribute(1, "width", u"640"), kSet);
  EXPECT_EQ(parser.SetParam(1, "sender", u"Camera A"), kSet);
  ASSERT_EQ(parser.SaveFile(folder / "page.htm"), platform::Status());
  EXPECT_EQ(Printable(UnitsOf(testsupport::FileText(folder / "page.htm").value_or(""))),
            Printable(UnitsOf(ReadFixture("applets.saved.htm"))));
}

TEST(HTMLParserTest, LooksUpElementsAndNamesIgnoringCase) {
  CHTMLParser parser;
  ASSERT_TRUE(parser.LoadFile(kFixtures + "/applets.htm").ok());
  EXPECT_EQ(parser.GetElementId(0), 0);
  EXPECT_EQ(parser.GetElementId(2), 2);
  EXPECT_EQ(parser.GetElementId(3), -1);
  EXPECT_EQ(parser.GetElementId(-1), -1);

  struct Lookup {
    List list;
    int id;
    const char* name;
    std::optional<std::u16string_view> expected;
  };
  const Lookup lookups[] = {
      {List::kAttribute, 0, "name", u"old"},
      {List::kAttribute, 1, "width", u"320"},  // WIDTH in the page
      {List::kAttribute, 1, "Height", u"240"},
      {List::kAttribute, 1, "name", u"Вход"},
      {List::kAttribute, 1, "server", std::nullopt},  // a PARAM, no attribute
      {List::kAttribute, 3, "code", std::nullopt},
      {List::kParam, 1, "SENDER", u"Вход"},
      {List::kParam, 1, "is_full_screen", u"TRUE"},
      {List::kParam, 1, "codebase", u"x/"},
      {List::kParam, 1, "comment", std::nullopt},  // had no value attribute
      {List::kParam, 2, "server", u"other"},
      {List::kParam, 0, "server", std::nullopt},
      {List::kParam, -1, "server", std::nullopt},
  };
  for (const Lookup& lookup : lookups) {
    const std::optional<std::u16string_view> found =
        lookup.list == List::kAttribute ? parser.GetAttribute(lookup.id, lookup.name)
                                        : parser.GetParam(lookup.id, lookup.name);
    EXPECT_EQ(found, lookup.expected) << (lookup.list == List::kAttribute ? "attribute " : "param ")
                                      << lookup.name << " of element " << lookup.id;
  }
}

TEST(HTMLParserTest, LeavesAnUnchangedPageAlone) {
  testsupport::TemporaryFolder folder("htmlparser_test.");
  const std::string path = folder / "page.htm";
  std::ofstream(path, std::ios::binary) << ReadFixture("applets.htm");
  const platform::FileStamp before = platform::StampOf(path);

  CHTMLParser parser;
  ASSERT_TRUE(parser.LoadFile(path).ok());
  EXPECT_EQ(parser.SetAttribute(1, "width", u"320"), kSet);  // the value it has
  EXPECT_EQ(parser.SaveFile(path), platform::Status());
  EXPECT_EQ(platform::StampOf(path), before) << "an unchanged page was written";

  EXPECT_EQ(parser.SetAttribute(1, "width", u"640"), kSet);
  EXPECT_EQ(parser.SetAttribute(1, "width", u"320"), kSet);  // and back
  EXPECT_FALSE(parser.Changed());
  EXPECT_EQ(parser.SaveFile(path), platform::Status());
  EXPECT_EQ(platform::StampOf(path), before) << "a page changed and changed back was written";

  // Another path gets the page even when nothing changed.
  EXPECT_EQ(parser.SaveFile(folder / "copy.htm"), platform::Status());
  EXPECT_EQ(testsupport::FileText(folder / "copy.htm"), ReadFixture("applets.htm"));
}

TEST(HTMLParserTest, KeepsItsPageWhenAFileCannotBeReadOrWritten) {
  testsupport::TemporaryFolder folder("htmlparser_test.");
  const std::string page = folder / "page.htm";
  CHTMLParser parser;
  EXPECT_EQ(parser.SaveFile(page),
            platform::Status::Failed(platform::FileFailure::kCannotWrite, EINVAL));
  EXPECT_FALSE(std::filesystem::exists(page));

  ASSERT_TRUE(parser.LoadFile(kFixtures + "/applets.htm").ok());
  ASSERT_EQ(parser.SetAttribute(1, "width", u"1"), kSet);
  const std::string loaded = parser.PageBytes();
  EXPECT_FALSE(parser.LoadFile(folder / "absent.htm").ok());
  EXPECT_FALSE(parser.LoadFile(folder.path().string()).ok());  // a folder is no page
  EXPECT_EQ(parser.GetElementCount(), 3u);
  EXPECT_EQ(parser.PageBytes(), loaded);

  EXPECT_EQ(parser.SaveFile(folder / "absent/page.htm").failure(),
            platform::FileFailure::kCannotWrite);
  std::filesystem::create_directory(page);  // exists, but cannot be opened for writing
  EXPECT_EQ(parser.SaveFile(page).failure(), platform::FileFailure::kCannotWrite);
  EXPECT_TRUE(std::filesystem::is_directory(page));

  parser.Clear();
  EXPECT_EQ(parser.GetElementCount(), 0u);
  EXPECT_EQ(parser.SaveFile(folder / "other.htm"),
            platform::Status::Failed(platform::FileFailure::kCannotWrite, EINVAL));
}

// A page of about `targetBytes` bytes with `appletCount` applets. The last applet's
// camera is `lastSender`.
std::u16string LargePage(size_t appletCount, size_t targetBytes, std::u16string_view lastSender) {
  const size_t fillerUnits = targetBytes / 2 / appletCount;
  std::u16string page = u"\uFEFF<html>\r\n<body>\r\n";
  for (size_t k = 0; k < appletCount; ++k) {
    std::u16string number;
    for (const char digit : std::to_string(k)) number += static_cast<char16_t>(digit);
    page += u"<p>" + Repeat(u'.', fillerUnits) + u"</p>\r\n";
    page += u"<applet atype=\"zorivex\" name=\"Камера" + number +
            u"\" width=\"320\" height=\"240\">\r\n  <param name=server value=10.0.0.1>\r\n"
            u"  <param name=sender value=\"" +
            (k + 1 == appletCount ? std::u16string(lastSender) : u"Камера" + number) +
            u"\">\r\n</applet>\r\n";
  }
  return page + u"</body>\r\n</html>\r\n";
}

TEST(HTMLParserTest, RewritesALargePageWithAThousandApplets) {
  testsupport::TemporaryFolder folder("htmlparser_test.");
  const std::string path = folder / "large.htm";
  const std::string page = PageBytesOf(LargePage(1000, 5'000'000, u"Камера999"));
  ASSERT_GE(page.size(), 5'000'000u);
  std::ofstream(path, std::ios::binary) << page;

  CHTMLParser parser;
  ASSERT_TRUE(parser.LoadFile(path).ok());
  ASSERT_EQ(parser.GetElementCount(), 1000u);
  EXPECT_EQ(parser.GetElementId(999), 999);
  EXPECT_EQ(parser.GetAttribute(999, "name"), u"Камера999");
  EXPECT_TRUE(parser.PageBytes() == page) << "an unchanged save differs from the page";

  EXPECT_EQ(parser.SetParam(999, "sender", u"Вход 2"), kSet);
  ASSERT_EQ(parser.SaveFile(path), platform::Status());
  EXPECT_TRUE(testsupport::FileText(path) == PageBytesOf(LargePage(1000, 5'000'000, u"Вход 2")))
      << "the saved page differs from the expected one";
}

// A page beyond the size limit is refused, not read whole into memory; one at the limit
// is read. The files are sparse: they cost no disk.
TEST(HTMLParserTest, RefusesAPageOverTheSizeLimit) {
  const testsupport::TemporaryFolder folder("htmlparser_test.");
  const std::string path = (folder.path() / "huge.htm").string();
  for (const std::uint64_t size : {CHTMLParser::kPageSizeLimit, CHTMLParser::kPageSizeLimit + 1}) {
    std::ofstream(path, std::ios::binary) << "<p>";
    std::filesystem::resize_file(path, size);
    CHTMLParser parser;
    const platform::Status read = parser.LoadFile(path);
    EXPECT_EQ(read.failure(), size > CHTMLParser::kPageSizeLimit ? platform::FileFailure::kTooLarge
                                                                 : platform::FileFailure::kNone)
        << "size " << size;
  }
}

}  // namespace
