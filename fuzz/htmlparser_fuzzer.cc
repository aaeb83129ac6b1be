// Loads an arbitrary page, sets the values the configurator writes and reloads the
// bytes it would save: a value that was set reads back, a refused one stays as it was,
// the elements and every byte outside them are kept; setting every value back gives the
// page back byte for byte.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "site/htmlparser.h"
#include "fuzz/require.h"

namespace {

bool SamePairs(const std::vector<CHTMLPair>& left, const std::vector<CHTMLPair>& right) {
  if (left.size() != right.size()) return false;
  for (size_t i = 0; i < left.size(); ++i) {
    if (left[i].Name != right[i].Name || left[i].Value != right[i].Value) return false;
  }
  return true;
}

// Texts the configurator writes into applets (a camera name with a blank, a server with
// its port, the switches, a size, a cleared name), and texts that need other quotes or
// that no quoting can hold.
const std::u16string_view kWrittenValues[] = {
    u"\u0412\u0445\u043e\u0434 2", u"10.0.0.5:31000", u"true", u"false", u"320", u"",
    u"say \"hi\"", u"it's", u"it's \"x\"", u"a=b>", u"</APPLET>", u"<APPLET x", std::u16string_view(u"x\0y", 3),
};

// The attributes and PARAMs the configurator sets.
constexpr std::string_view kAttributeNames[] = {"name", "width", "height"};
constexpr std::string_view kParamNames[] = {"server", "sender", "statistic", "is_full_screen",
                                            "is_anonymous_access"};

// A value as the parser holds it, or nothing.
std::optional<std::u16string> ValueOf(const CHTMLParser& parser, int id, bool attribute,
                                      std::string_view name) {
  const std::optional<std::u16string_view> value =
      attribute ? parser.GetAttribute(id, name) : parser.GetParam(id, name);
  return value ? std::optional<std::u16string>(*value) : std::nullopt;
}

struct SetValue {
  int id;
  bool attribute;
  std::string_view name;
  std::optional<std::u16string> before;
};

// Sets every item of every element, to a fixed text or to a value read elsewhere in the
// page, chosen by position so that each input is set the same way every run. Returns
// what it set, with the values before.
std::vector<SetValue> SetValues(CHTMLParser* parser) {
  std::vector<std::u16string> pageValues;
  for (const CHTMLElement& element : parser->Elements()) {
    for (const CHTMLPair& pair : element.Attributes) pageValues.push_back(pair.Value);
    for (const CHTMLPair& pair : element.Params) pageValues.push_back(pair.Value);
  }
  size_t turn = 0;
  auto nextValue = [&]() -> std::u16string {
    ++turn;
    if (turn % 2 == 0 && !pageValues.empty()) return pageValues[turn % pageValues.size()];
    return std::u16string(kWrittenValues[turn % std::size(kWrittenValues)]);
  };
  std::vector<SetValue> set;
  auto setOne = [&](int id, bool attribute, std::string_view name) {
    const std::optional<std::u16string> before = ValueOf(*parser, id, attribute, name);
    const std::u16string value = nextValue();
    const HtmlSetResult result = attribute ? parser->SetAttribute(id, name, value)
                                           : parser->SetParam(id, name, value);
    const std::optional<std::u16string> after = ValueOf(*parser, id, attribute, name);
    Require((result == HtmlSetResult::kNotCarried) == !before.has_value(),
            "only a missing pair is not carried");
    Require(result == HtmlSetResult::kSet ? after == value : after == before,
            "a value set is held, a refused one left as it was");
    set.push_back({id, attribute, name, before});
  };
  for (unsigned position = 0; position < parser->GetElementCount(); ++position) {
    const int id = parser->GetElementId(static_cast<int>(position));
    for (std::string_view name : kAttributeNames) setOne(id, true, name);
    for (std::string_view name : kParamNames) setOne(id, false, name);
  }
  return set;
}

// The text of `page` outside its elements, one piece before each element and the rest
// after the last, and the bytes past the scanned text.
std::vector<std::u16string_view> TextOutsideElements(const DecodedPage& page,
                                                     const std::vector<CHTMLElement>& elements) {
  const std::u16string_view text = page.units();
  std::vector<std::u16string_view> pieces;
  size_t cursor = 0;
  for (const CHTMLElement& element : elements) {
    Require(cursor <= element.Start && element.Start < element.End && element.End <= text.size(),
            "elements follow one another inside the text without overlapping");
    pieces.push_back(text.substr(cursor, element.Start - cursor));
    cursor = element.End;
  }
  pieces.push_back(text.substr(cursor));
  return pieces;
}

std::string_view BytesPastText(std::string_view bytes, const DecodedPage& page) {
  return bytes.substr(page.ByteOffset(page.units().size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string page(reinterpret_cast<const char*>(data), size);
  CHTMLParser parser;
  parser.LoadBytes(page);
  const std::vector<SetValue> set = SetValues(&parser);
  const std::string saved = parser.PageBytes();

  // Read again in the page's own encoding (what a fresh read detects may differ when
  // the only bytes that were no UTF-8 were in values that changed).
  const DecodedPage original(page, parser.Encoding());
  const DecodedPage written(saved, parser.Encoding());
  const std::vector<CHTMLElement> before = ScanElements(original.units());
  const std::vector<CHTMLElement>& now = parser.Elements();
  const std::vector<CHTMLElement> after = ScanElements(written.units());
  Require(before.size() == now.size() && after.size() == now.size(),
          "the saved page has as many elements");
  Require(TextOutsideElements(written, after) == TextOutsideElements(original, before),
          "the text outside the elements is kept");
  Require(BytesPastText(saved, written) == BytesPastText(page, original),
          "the bytes past the scanned text are kept");
  for (size_t i = 0; i < now.size(); ++i) {
    Require(SamePairs(after[i].Attributes, now[i].Attributes), "the same attributes");
    Require(SamePairs(after[i].Params, now[i].Params), "the same PARAMs");
  }

  // Every value set back, last first: the page as it was loaded.
  for (auto value = set.rbegin(); value != set.rend(); ++value) {
    if (!value->before) continue;
    const HtmlSetResult result = value->attribute
                                     ? parser.SetAttribute(value->id, value->name, *value->before)
                                     : parser.SetParam(value->id, value->name, *value->before);
    Require(result == HtmlSetResult::kSet, "an original value can always be set again");
  }
  Require(!parser.Changed() && parser.PageBytes() == page, "the original values give the page");
  return 0;
}
