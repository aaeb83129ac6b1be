#pragma once

#include <string>
#include <string_view>
#include <vector>

// One name/value pair of a query string, both exact copies of the query's bytes.
struct QueryParameter {
  std::string name;
  std::string value;
};

// A CGI query string split into name/value pairs, stored undecoded, in query order.
class CQueryStringParser {
 public:
  // Parses `text`; a null text is taken as empty.
  explicit CQueryStringParser(const char* text);

  // Builds the entries from `text`. A segment without "=" joins the next pair's
  // name; parsing stops at a pair with an empty name or a last segment without "=".
  void Parse(const char* text);

  // The value of the first pair whose name equals `name` byte for byte, or null.
  // The text stays valid until Release or destruction.
  const char* GetValue(std::string_view name) const;

  // Frees every entry; lookups then find nothing.
  void Release();

  const std::vector<QueryParameter>& entries() const { return entries_; }

 private:
  std::vector<QueryParameter> entries_;
};
