// Parses an arbitrary query string, looks its names up and decodes every value with
// both decoders, in both orders, checking the contracts the gateway relies on.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "fuzz/require.h"
#include "gateway/base64codec.h"
#include "gateway/querystringparser.h"
#include "gateway/urlencoder.h"

namespace {

// A decoder's text, with the bytes it held when it was handed out.
struct HandedOut {
  const char* text;
  std::string bytes;
};

// Whether percent-decoding finds a complete escape: the walk copies plain characters
// up to the first "%", which is complete when two characters follow it.
bool HasCompleteEscape(std::string_view text) {
  const size_t percent = text.find('%');
  return percent != std::string_view::npos && percent + 3 <= text.size();
}

void CheckPercentDecoding(CURLEncoder& url, const char* value, std::vector<HandedOut>* handedOut) {
  const std::string_view input(value);
  const char* decoded = url.Decode(value);
  if (!HasCompleteEscape(input)) {
    // Nothing to decode: the very same text comes back, no copy.
    Require(decoded == value, "without a complete escape Decode hands back its input");
    return;
  }
  Require(decoded != value, "an escape gives a new text");
  const std::string_view output(decoded);
  // Each escape of three characters becomes one byte, so the text only shrinks, and
  // everything before the first "%" is copied as it is.
  Require(output.size() <= input.size(), "percent-decoding never lengthens");
  const size_t plainPrefix = std::min(input.find('%'), output.size());
  Require(output.substr(0, plainPrefix) == input.substr(0, plainPrefix),
          "text before the first escape is copied");
  // Decoding the same text again gives a second, equal text.
  const char* again = url.Decode(value);
  Require(again != decoded && std::string_view(again) == output,
          "a second decode gives a second, equal text");
  handedOut->push_back({decoded, std::string(output)});
}

void CheckBase64Decoding(CBase64Codec& base64, const char* value,
                         std::vector<HandedOut>* handedOut) {
  std::string_view input(value);
  const char* decoded = base64.Decode(value);
  // Always a new text (the final check sees that no two texts share storage).
  Require(decoded != value, "Base64 decoding gives a new text");
  // Trailing "=" carry nothing; four characters give at most three bytes.
  while (!input.empty() && input.back() == '=') input.remove_suffix(1);
  Require(std::strlen(decoded) <= 3 * input.size() / 4, "four characters give at most three bytes");
  handedOut->push_back({decoded, decoded});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // QUERY_STRING is a C string: it ends at its first zero byte.
  const std::string query(reinterpret_cast<const char*>(data), size);
  CQueryStringParser parser(query.c_str());

  // The pairs are exact copies of the query from its start, "name=value" joined by "&".
  std::string joined;
  for (const QueryParameter& entry : parser.entries()) {
    Require(!entry.name.empty() && entry.name.find('=') == std::string::npos,
            "a name is not empty and holds no \"=\"");
    Require(entry.value.find('&') == std::string::npos, "a value holds no \"&\"");
    if (!joined.empty()) joined += '&';
    joined += entry.name + '=' + entry.value;
  }
  Require(std::string_view(query.c_str()).substr(0, joined.size()) == joined,
          "the pairs are exact copies of the query from its start");

  // A lookup answers the first pair of that name, and a name compares whole: with one
  // byte more it is another name, found only when the query holds it too.
  std::unordered_set<std::string> names;
  for (const QueryParameter& entry : parser.entries()) names.insert(entry.name);
  for (const QueryParameter& entry : parser.entries()) {
    const char* found = parser.GetValue(entry.name);
    Require(found != nullptr, "every stored name is found");
    for (const QueryParameter& first : parser.entries()) {
      if (first.name != entry.name) continue;
      Require(found == first.value.c_str(), "the first pair of a name answers");
      break;
    }
    const std::string longer = entry.name + '\x01';
    Require(names.count(longer) == 1 || parser.GetValue(longer) == nullptr, "names compare whole");
  }

  // Every value through both decoders, each alone and one after the other, as the
  // gateway decodes credentials (Base64, then percent). Every text handed out must
  // keep its bytes until its decoder is destroyed, whatever is decoded after it.
  {
    CURLEncoder url;
    CBase64Codec base64;
    std::vector<HandedOut> handedOut;
    for (const QueryParameter& entry : parser.entries()) {
      const char* value = parser.GetValue(entry.name);
      CheckPercentDecoding(url, value, &handedOut);
      CheckBase64Decoding(base64, value, &handedOut);
      CheckPercentDecoding(url, base64.Decode(value), &handedOut);
      CheckBase64Decoding(base64, url.Decode(value), &handedOut);
    }
    std::unordered_set<const char*> distinct;
    for (const HandedOut& text : handedOut) {
      Require(text.bytes == text.text, "a decoded text keeps its bytes while its decoder lives");
      distinct.insert(text.text);
    }
    Require(distinct.size() == handedOut.size(), "every decoded text has storage of its own");
  }

  parser.Release();
  Require(parser.entries().empty(), "Release forgets every pair");
  return 0;
}
