// Loads an arbitrary page, sets the values the configurator writes, saves it and loads
// the result again: the same elements with the same pairs must come back, and every
// byte outside the elements must be as it was.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "configurator/htmlparser.h"
#include "fuzz/require.h"

namespace {

bool SamePairs(const std::vector<CHTMLPair>& left, const std::vector<CHTMLPair>& right) {
  if (left.size() != right.size()) return false;
  for (size_t i = 0; i < left.size(); ++i) {
    if (left[i].Name != right[i].Name || left[i].Value != right[i].Value) return false;
  }
  return true;
}

// Texts the configurator writes into applets (a camera name, a server with its port,
// the switches, a size, a cleared name): none holds a blank, a quote, "=", ">" or a
// zero unit, which the page layout cannot carry in a value.
const std::u16string_view kWrittenValues[] = {
    u"\u0412\u0445\u043e\u0434", u"10.0.0.5:31000", u"true", u"false", u"320", u"",
};

// The attributes and PARAMs the configurator sets.
constexpr std::string_view kAttributeNames[] = {"name", "width", "height"};
constexpr std::string_view kParamNames[] = {"server", "sender", "statistic", "is_full_screen",
                                            "is_anonymous_access"};

// Sets every item of every element, to a fixed text or to a value read elsewhere in the
// page, chosen by position so that each input is set the same way every run.
void SetValues(CHTMLParser* parser) {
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
  for (unsigned position = 0; position < parser->GetElementCount(); ++position) {
    const int id = parser->GetElementId(static_cast<int>(position));
    for (std::string_view name : kAttributeNames) parser->SetAttribute(id, name, nextValue());
    for (std::string_view name : kParamNames) parser->SetParam(id, name, nextValue());
  }
}

// The bytes of `page` outside the elements, one piece before each element and the rest
// after the last (past the scanned text included), positions counted in units.
std::vector<std::string_view> BytesOutsideElements(std::string_view page,
                                                   const std::vector<CHTMLElement>& elements) {
  std::vector<std::string_view> pieces;
  size_t cursor = 0;
  for (const CHTMLElement& element : elements) {
    Require(cursor <= element.Start && element.Start < element.End,
            "elements follow one another without overlapping");
    pieces.push_back(page.substr(2 * cursor, 2 * (element.Start - cursor)));
    cursor = element.End;
  }
  Require(2 * cursor <= page.size(), "elements lie inside the page");
  pieces.push_back(page.substr(2 * cursor));
  return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string page(reinterpret_cast<const char*>(data), size);
  CHTMLParser parser;
  parser.LoadBytes(page);
  SetValues(&parser);
  const std::string saved = parser.PageBytes();

  CHTMLParser reloaded;
  reloaded.LoadBytes(saved);
  const std::vector<CHTMLElement>& before = parser.Elements();
  const std::vector<CHTMLElement>& after = reloaded.Elements();
  Require(after.size() == before.size(), "the saved page has as many elements");
  Require(BytesOutsideElements(saved, after) == BytesOutsideElements(page, before),
          "every byte outside the elements is kept");
  for (size_t i = 0; i < before.size(); ++i) {
    Require(SamePairs(after[i].Attributes, before[i].Attributes), "the same attributes");
    Require(SamePairs(after[i].Params, before[i].Params), "the same PARAMs");
  }

  // The layout is stable: saving the reloaded page changes nothing more.
  Require(reloaded.PageBytes() == saved, "saving a saved page changes nothing");
  return 0;
}
