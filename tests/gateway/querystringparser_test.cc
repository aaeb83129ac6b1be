#include "gateway/querystringparser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Describe(const std::vector<QueryParameter>& entries) {
  std::string text;
  for (const QueryParameter& entry : entries) text += "[" + entry.name + "=" + entry.value + "]";
  return text;
}

struct ParseCase {
  const char* query;
  const char* entries;  // each pair as [name=value]
};

constexpr ParseCase kParseCases[] = {
    {"a=1&b=2", "[a=1][b=2]"},
    {"a=&b=2", "[a=][b=2]"},
    {"a=x=y", "[a=x=y]"},
    {"a&b=2", "[a&b=2]"},
    {"a=1&&b=2", "[a=1][&b=2]"},
    {"a=1&=2&c=3", "[a=1]"},
    {"a=1&b", "[a=1]"},
    {"a=1&", "[a=1]"},
    {"=1&a=2", ""},
    {"", ""},
    {"&", ""},
    {"a=%20+b&c=%", "[a=%20+b][c=%]"},
};

TEST(QueryStringParserTest, SplitsPairsAsTheQueryGivesThem) {
  for (const ParseCase& test : kParseCases) {
    const CQueryStringParser parser(test.query);
    EXPECT_EQ(Describe(parser.entries()), test.entries) << "query: " << test.query;
  }
}

TEST(QueryStringParserTest, LooksNamesUpExactlyAndFirstWins) {
  const CQueryStringParser parser("server_name=one&Server_Name=two&server_name=three&empty=");
  ASSERT_NE(parser.GetValue("server_name"), nullptr);
  EXPECT_STREQ(parser.GetValue("server_name"), "one");
  EXPECT_STREQ(parser.GetValue("Server_Name"), "two");
  EXPECT_STREQ(parser.GetValue("empty"), "");
  EXPECT_EQ(parser.GetValue("SERVER_NAME"), nullptr);
  EXPECT_EQ(parser.GetValue("server"), nullptr);
  EXPECT_EQ(parser.GetValue("server_name_"), nullptr);
}

TEST(QueryStringParserTest, AbsentOrEmptyQueryHasNoEntries) {
  for (const char* query : {static_cast<const char*>(nullptr), ""}) {
    const CQueryStringParser parser(query);
    EXPECT_TRUE(parser.entries().empty());
    EXPECT_EQ(parser.GetValue("server_name"), nullptr);
    EXPECT_EQ(parser.GetValue(""), nullptr);
  }
}

TEST(QueryStringParserTest, ReleaseForgetsEveryEntry) {
  CQueryStringParser parser("a=1&b=2");
  parser.Release();
  EXPECT_TRUE(parser.entries().empty());
  EXPECT_EQ(parser.GetValue("a"), nullptr);
}

}  // namespace
