#include "gateway/querystringparser.h"

CQueryStringParser::CQueryStringParser(const char* text) { Parse(text); }

void CQueryStringParser::Parse(const char* text) {
  const std::string_view query = text == nullptr ? std::string_view() : std::string_view(text);
  size_t pairStart = 0;
  while (pairStart < query.size()) {
    // Only "=" ends a name: an "&" before it becomes part of the name.
    const size_t equals = query.find('=', pairStart);
    if (equals == std::string_view::npos || equals == pairStart) return;
    size_t valueEnd = query.find('&', equals + 1);
    if (valueEnd == std::string_view::npos) valueEnd = query.size();
    entries_.push_back({std::string(query.substr(pairStart, equals - pairStart)),
                        std::string(query.substr(equals + 1, valueEnd - equals - 1))});
    pairStart = valueEnd + 1;
  }
}

const char* CQueryStringParser::GetValue(std::string_view name) const {
  for (const QueryParameter& entry : entries_) {
    if (entry.name == name) return entry.value.c_str();
  }
  return nullptr;
}

void CQueryStringParser::Release() { entries_.clear(); }
